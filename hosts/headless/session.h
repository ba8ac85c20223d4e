// One headless game session: the engine with test backends (recording audio and platform, offline
// HTTP, a wall clock that moves with virtual time), the scripted host and ad plug-in, the application
// launched, and the operations the scenario language and the autoplay bot use. Time is virtual:
// frames of exactly 1/60 s.
//
// The wall clock starts at --wall-clock MS when given, else at a fixed moment when the run is seeded
// (so seeded runs repeat exactly, saved timers included), else at the system's time; then it moves
// with the frames (and scenario clock moves) only.
//
// HTTP is offline (every request fails at the next frame, so runs repeat exactly) unless the options
// name a configuration server: then requests go out through the real client, to that server.
//
// A session is a fresh process as far as the game can tell: the globals start at their load values,
// the ad mediator is created anew, and what the session installs (host, plug-in, the capture of the
// standard output, the configuration server) is taken away again when it ends. One session at a
// time.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/json.h"
#include "hosts/headless/options.h"

class AppDelegate;
class FrameWallClock;
class ScenarioRecorder;
class ScriptedAdPlugin;
class ScriptedHost;

namespace engine {
class Node;
}

class HeadlessSession {
public:
    static constexpr float kFrameSeconds = 1.0f / 60.0f;

    // `renderer` may be null (the null renderer is used).
    HeadlessSession(const HostOptions& options, std::unique_ptr<engine::Renderer> renderer);
    ~HeadlessSession();

    // Advances virtual time frame by frame (rounded to whole frames).
    void wait(float seconds);
    void frame();
    // Until every HTTP request has its reply, at most `limitSeconds` of real time: one frame each
    // 1/60 s of real time, so virtual time moves on about as fast. False when some are still
    // without a reply.
    bool settle(double limitSeconds = 10);
    // Touch down and up at a design point (world space).
    void tap(engine::Vec2 designPoint);
    // One phase of a touch at a design point (a touch that spans frames).
    void touchDown(engine::Vec2 designPoint);
    void touchMove(engine::Vec2 designPoint);
    void touchUp(engine::Vec2 designPoint);
    void back();
    // The host activity goes to the background (the frame loop stops) and comes back.
    void background();
    void foreground();
    // The process ends and starts again on the same store: a new engine and application, the globals
    // at their load values, a new mediator, host and plug-in. The wall clock goes on from where it
    // was and the random engine is not seeded again. The renderer after a restart is the null one.
    void restart();
    // Touch down at `from`, moves frame by frame to `to` over `seconds` (at least one move), touch up.
    void drag(engine::Vec2 from, engine::Vec2 to, float seconds);
    void moveWallClock(double seconds);
    // The next throw deals these faces to dice 1, 2, ... (the face layouts are bypassed).
    // False when no table is running.
    bool forceFaces(const std::vector<int>& faces);

    // The centre (world design points) of the top-most visible node with this name / showing this
    // image in the running scene; nullopt when there is none.
    std::optional<engine::Vec2> centreOfNamed(const std::string& name) const;
    std::optional<engine::Vec2> centreOfImage(const std::string& image) const;
    // The centre of the `n`th (from 1) visible node showing this image, in the order the nodes were
    // made (the tree walked in insertion order); nullopt when there are fewer.
    std::optional<engine::Vec2> centreOfImage(const std::string& image, int n) const;

    // The state as the dump prints it. `takeRecorded` starts a new period for what the dump lists
    // "since the last dump": sounds, host and plug-in calls, printed lines.
    engine::Json snapshot(bool takeRecorded);
    // The top-most visible node with this name in the running scene, or null.
    const engine::Node* visibleNamed(const std::string& name) const;
    // True when some touch listener of the running scene would hear a touch now.
    bool acceptsTouches() const;

    // The hash of the game's state now (see state_dump.h).
    std::string stateHash();
    // The store's contents as the session found them, before the game launched.
    const std::map<std::string, std::string>& startStore() const { return startStore_; }
    std::int64_t wallClockStartMs() const { return wallStartMs_; }

    // Every input from now on is also written to `recorder` (may be null; not owned). Scenario lines
    // that act on the host or plug-in directly are written with noteCommand.
    void setRecorder(ScenarioRecorder* recorder) { recorder_ = recorder; }
    ScenarioRecorder* recorder() const { return recorder_; }
    void noteCommand(std::string_view line);

    engine::Engine& engine() { return *engine_; }
    ScriptedHost& host() { return *host_; }
    ScriptedAdPlugin& adPlugin() { return *adPlugin_; }

private:
    void open(std::unique_ptr<engine::Renderer> renderer, std::int64_t wallStartMs);
    void close();
    void takeSounds();

    HostOptions options_;
    std::unique_ptr<engine::Engine> engine_;
    AppDelegate* app_ = nullptr;
    FrameWallClock* clock_ = nullptr;
    ScenarioRecorder* recorder_ = nullptr;
    std::map<std::string, std::string> startStore_;
    std::int64_t wallStartMs_ = 0;  // when the first launch began
    engine::RecordingAudioPlayer* audio_ = nullptr;
    engine::RecordingPlatform* platform_ = nullptr;
    // Installed for the process while the session lives; owned by the services' registries.
    ScriptedHost* host_ = nullptr;
    ScriptedAdPlugin* adPlugin_ = nullptr;
    std::string configServerBefore_;
    // Since the last dump.
    std::vector<std::string> sounds_;
    std::vector<std::string> printed_;
};
