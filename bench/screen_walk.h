// The way a player goes through the screens, by taps, for the benchmarks that measure what the
// screens cost as they are reached in the real game: the game opens on the splash, which leads home;
// "PLAY" opens mode selection; "PLAY RISK" (the third mode) the level screen; start the table.
// From there a loop comes back round: the pause menu leads to the level screen, its back button to
// mode selection, the home button home, and the spin wheel, the chip shop and the power packs are
// pushed over mode selection and closed again.
//
// Each step taps, then runs frames until the screen it opens stands (running, no fade) and one more
// second after it, as a player would look at it (the home screen: until its 5.5 s touch lock ends). A step
// hands every frame to an observer so a benchmark can time frames and watch memory.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/director.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "hosts/headless/session.h"

// The running screen's class name ("Main_Scrren", "Play_Area", ...): the scene's first child of a
// class of its own, as the dump names it; "none" without one.
inline std::string runningScreenName(HeadlessSession& session) {
    const engine::Scene* scene = session.engine().director().runningScene();
    if (!scene) return "none";
    for (const engine::Node* child : scene->children()) {
        const std::string_view type = child->typeName();
        if (type != "Node" && type != "Layer" && type != "ColorLayer") return std::string(type);
    }
    return std::string(scene->typeName());
}

class ScreenWalk {
  public:
    // Called after each frame the walk runs, and once (with `tapped` true) right after each tap.
    using FrameObserver = std::function<void(bool tapped)>;

    ScreenWalk(HeadlessSession& session, FrameObserver observer)
        : session_(session), observer_(std::move(observer)) {}

    // The splash gives way to the home screen by itself.
    bool waitForHome() { return waitForScreen("Main_Scrren", 12); }
    // Taps the node of this name on the running screen and waits for `screen` to stand.
    bool tapTo(const std::string& node, const std::string& screen) {
        const std::optional<engine::Vec2> at = session_.centreOfNamed(node);
        if (!at) return false;
        session_.tap(*at);
        observer_(true);
        return waitForScreen(screen, 6);
    }

    // Home to the table: "PLAY", "PLAY RISK", start.
    bool homeToTable() {
        return tapTo("Play_Button", "Mode_Selection") && tapTo("Mode_Button[3]", "Level_Screen") &&
               tapTo("Start_Button", "Play_Area");
    }
    // The table's pause menu to the level screen, on to mode selection. The table takes touches
    // once its first round has been announced.
    bool tableToModeSelection() {
        frames(kTableOpeningSeconds);
        if (!tapTo("Pause_Button", "Play_Area")) return false;  // the pause panel opens over the table
        return tapTo("Pause_Panel_Button[3]", "Level_Screen") && tapTo("Back_Button", "Mode_Selection");
    }

    void frames(float seconds) {
        for (float waited = 0; waited < seconds; waited += HeadlessSession::kFrameSeconds) {
            session_.frame();
            observer_(false);
        }
    }

  private:
    static constexpr float kHomeLockSeconds = 5.6f;
    static constexpr float kTableOpeningSeconds = 2.0f;

    // Until `screen` runs with no fade (at most `limitSeconds`), then a second of looking at it.
    bool waitForScreen(const std::string& screen, float limitSeconds) {
        const engine::Director& director = session_.engine().director();
        for (float waited = 0; waited < limitSeconds; waited += HeadlessSession::kFrameSeconds) {
            session_.frame();
            observer_(false);
            if (!director.inTransition() && runningScreenName(session_) == screen) {
                frames(screen == "Main_Scrren" ? kHomeLockSeconds : 1.0f);
                return true;
            }
        }
        return false;
    }

    HeadlessSession& session_;
    FrameObserver observer_;
};
