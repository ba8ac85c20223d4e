// A headless table for the benchmarks: a session on a store of its own (a temporary file, the
// scoring board already seen, so the first round starts by itself), and a throw that can be
// repeated for ever. Each throw is a forced straight: all six dice are kept, which is a free roll,
// so the same round goes on and the next throw is again six dice from the cup.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "common/saved_keys.h"
#include "common/scene_factories.h"
#include "engine/renderer.h"
#include "hosts/headless/session.h"

// A store file in the temporary folder, removed (with the flush's temporary) when this goes.
class BenchStoreFile {
  public:
    explicit BenchStoreFile(const std::string& label)
        : path_(std::filesystem::temp_directory_path() /
                ("farkle-" + label + "-" + std::to_string(getpid()) + ".store")) {
        std::ofstream(path_) << "{\"" << saved_key::Fist_time_User << "\":\"true\"}";
    }
    ~BenchStoreFile() {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
        std::filesystem::remove(path_.string() + ".tmp", ignored);
    }
    BenchStoreFile(const BenchStoreFile&) = delete;
    BenchStoreFile& operator=(const BenchStoreFile&) = delete;
    std::string path() const { return path_.string(); }

  private:
    std::filesystem::path path_;
};

// The game opens on the splash; a table benchmark sits down at once (a PRACTISE table with the
// load values), without the 8 s way through the menus.
inline void openTable(HeadlessSession& session) {
    session.engine().director().replaceScene(createScreenScene(Screen::Table));
    session.frame();
}

inline HostOptions benchHostOptions(const std::string& storePath, engine::Size pixels = {1136, 640}) {
    HostOptions options;
    options.headless = true;
    options.assetDir = FARKLE_ASSET_DIR;
    options.storePath = storePath;
    options.seed = 7;
    options.size = pixels;
    return options;
}

class RepeatedThrow {
  public:
    // Frames from the dice leaving the cup to the throw test: scaling up, flying to their spots and
    // running through the faces (0.8 s at 60 frames a second).
    static constexpr int kFlightFrames = 48;

    // `renderer` null = the null renderer. Waits for round 1 to take touches.
    RepeatedThrow(std::unique_ptr<engine::Renderer> renderer, engine::Size pixels)
        : store_("table-bench"), session_(benchHostOptions(store_.path(), pixels), std::move(renderer)) {
        openTable(session_);
        ready_ = waitForTouches(5.0f);
    }

    HeadlessSession& session() { return session_; }
    bool ready() const { return ready_; }

    // Taps the cup and plays the shake, up to the frame the dice come out. False when no throw came.
    bool startThrow() {
        if (!ready_ || !session_.forceFaces({1, 2, 3, 4, 5, 6})) return false;
        auto cup = session_.centreOfNamed("Cup");
        if (!cup) return false;
        session_.tap(*cup);
        for (int frame = 0; frame < 70 && !session_.visibleNamed("Dice[1]"); ++frame) session_.frame();
        return session_.visibleNamed("Dice[1]") != nullptr;
    }

    // After the flight: keeps the six dice (the free roll) and waits until the cup answers again.
    bool finishThrow() {
        session_.wait(0.3f);  // the dice become pickable 0.2 s after the throw test
        for (int i = 1; i <= 6; ++i) {
            auto die = session_.centreOfNamed("Dice[" + std::to_string(i) + "]");
            if (!die) return ready_ = false;
            session_.tap(*die);
        }
        // The free roll turns touches on at once but starts the next turn 0.1 s later: a throw in
        // between would be cleared under the flying dice.
        session_.wait(1.0f);
        const auto state = session_.snapshot(true);  // also empties the list of sounds played
        const auto& table = state["table"];
        if (table.value("Round_No", 0) != 1 || table.value("Board_Rows_Used", -1) != 0) return ready_ = false;
        return ready_ = waitForTouches(5.0f);
    }

  private:
    bool waitForTouches(float limitSeconds) {
        for (float waited = 0; waited < limitSeconds; waited += HeadlessSession::kFrameSeconds) {
            if (session_.acceptsTouches() && session_.centreOfNamed("Cup")) return true;
            session_.frame();
        }
        return false;
    }

    BenchStoreFile store_;
    HeadlessSession session_;
    bool ready_ = false;
};
