// What the autoplay bot reads before a decision, taken straight from the running scene's node tree
// and the screens' public state, never by building the state dump: which screen runs, the nodes it
// taps (by name, the top-most visible one), the few values shown on them, and at the table the
// turn's facts. One view is one moment: make a new one after every tap or wait.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/geometry.h"
#include "engine/json.h"
#include "table/play_area.h"

class HeadlessSession;

namespace engine {
class Node;
class Scene;
}  // namespace engine

class BotView {
  public:
    explicit BotView(HeadlessSession& session);

    // The running screen's class ("SplashScreen", "Level_Screen", "Play_Area", ...), "none" without one.
    std::string_view screen() const { return screen_; }
    // True when some touch listener of the running scene would hear a touch now.
    bool acceptsTouches() const;

    // The top-most visible node with this name in the running scene (every parent visible), or null.
    const engine::Node* named(std::string_view name) const;
    // Its centre in world design points.
    std::optional<engine::Vec2> centreOf(std::string_view name) const;
    // Visible and drawn at full size: the node and every parent at a scale above one half (popups
    // shrink to 0 instead of hiding).
    bool shown(std::string_view name) const;
    // Fully opaque, as a button counts as enabled.
    bool lit(std::string_view name) const;
    // The text of a visible label, or empty.
    std::string textOf(std::string_view name) const;

    // ---- the table ---------------------------------------------------------------------------------
    // The turn's facts while the table runs.
    const std::optional<Play_Area::Turn_Facts>& table() const { return table_; }

    // ---- the level screen --------------------------------------------------------------------------
    // The stake row the knob stands at for the selected level (the screen's own drag rule, which
    // gives the selected row for every place the knob is put), 0 off the level screen.
    int stakeRow() const;
    // The knob's x in the stake layer's space.
    float knobX() const;

    // The view's values that the dump also holds, where they differ from `dump` (the full state of
    // the same moment): "table.Pick_Points: view 50, dump 100". Empty when they agree.
    std::vector<std::string> differencesFrom(const engine::Json& dump) const;

  private:
    void index() const;

    HeadlessSession& session_;
    engine::Scene* scene_ = nullptr;
    std::string screen_ = "none";
    std::optional<Play_Area::Turn_Facts> table_;
    // The visible nodes by name, the front-most one kept; built on the first look-up.
    mutable bool indexed_ = false;
    mutable std::unordered_map<std::string_view, const engine::Node*> visible_;
};
