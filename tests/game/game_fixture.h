// A whole game in the test process: the engine with a memory store, recording audio and a manual
// wall clock, the application launched, and helpers that play through real touches and frames.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "common/globals.h"
#include "engine/engine.h"
#include "engine/json.h"
#include "engine/random.h"
#include "table/play_area.h"

class GameFixture : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    // Globals start at their load values; a test may change them (mode, goal, stake) before launch().
    void SetUp() override { resetGlobalsToLoadValues(); }

    void TearDown() override {
        engine_.reset();
        resetGlobalsToLoadValues();
    }

    // Launches on a store holding `saved` (key -> text) and opens the table at once, in place of the
    // splash (the menus' own tests go through the screens). By default the scoring board was seen
    // before, so the first round starts one second after the table opens.
    void launch(std::map<std::string, std::string> saved = {{"Fist_time_User", "true"}},
                engine::Size pixels = {1136, 640}, std::uint32_t seed = 1) {
        launchToSplash(std::move(saved), pixels, seed);
        engine_->director().replaceScene(Play_Area::createScene());
        engine_->frame(0);
    }

    // Launches as the player sees it: the splash is the first scene.
    void launchToSplash(std::map<std::string, std::string> saved = {{"Fist_time_User", "true"}},
                engine::Size pixels = {1136, 640}, std::uint32_t seed = 1) {
        engine_.reset();  // a test may launch more than once
        engine::seedSharedRandom(seed);
        engine::Services services;
        services.assetRoot = FARKLE_ASSET_DIR;
        services.framePixels = pixels;
        auto store = makeStore();
        for (const auto& [key, value] : saved) store->setString(key, value);
        store_ = store.get();
        services.store = std::move(store);
        auto audio = std::make_unique<engine::RecordingAudioPlayer>();
        audio_ = audio.get();
        services.audio = std::move(audio);
        auto clock = std::make_unique<engine::ManualWallClock>();
        clock_ = clock.get();
        services.clock = std::move(clock);
        engine_ = std::make_unique<engine::Engine>(std::move(services));
        app_ = &startApplication();
        ASSERT_TRUE(engine_->launch(*app_));
    }

    // The store the game runs on; a test may keep what each flush made durable.
    virtual std::unique_ptr<engine::MemoryStore> makeStore() const {
        return std::make_unique<engine::MemoryStore>();
    }

    void wait(float seconds) {
        const int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) engine_->frame(kFrame);
    }

    // Touch down and up at a design point (world space).
    void tapAt(engine::Vec2 p) {
        const auto& view = engine_->view();
        engine::RawTouch touch;
        touch.pixels = {p.x * view.scaleX(), view.frameSize().height - p.y * view.scaleY()};
        engine_->touchesBegan({touch});
        engine_->touchesEnded({touch});
    }

    // The visible node of the running scene with this name (the last one drawn when several are).
    engine::Node* visibleNamed(const std::string& name) const {
        engine::Node* found = nullptr;
        std::vector<engine::Node*> stack{engine_->director().runningScene()};
        while (!stack.empty()) {
            auto* n = stack.back();
            stack.pop_back();
            if (!n || !n->isVisible()) continue;
            if (n->name() == name) found = n;
            for (auto* child : n->children()) stack.push_back(child);
        }
        return found;
    }

    // Taps the centre of the named node; false when no such node is visible.
    bool tap(const std::string& name) {
        auto* node = visibleNamed(name);
        if (!node) return false;
        const auto size = node->contentSize();
        tapAt(node->convertToWorldSpace({size.width / 2, size.height / 2}));
        return true;
    }

    void back() { engine_->keyReleased(engine::KeyCode::Back); }

    Play_Area* table() const { return Play_Area::running(); }

    // The table's dump ("table" of the automation interface).
    engine::Json state() const {
        engine::Json out = engine::Json::object();
        if (auto* t = table()) t->dumpState(out);
        // Moved out, not copied: the monkey asks for the whole dump after every step.
        return out.contains("table") ? std::move(out["table"]) : engine::Json();
    }

    bool acceptsTouches() const {
        auto* t = table();
        return t && t->touchListeners().front()->isEnabled();
    }

    // The first round's cup is ready: the table opened and Start_Round unlocked touches.
    void waitForRound() { wait(3.0f); }

    // Throws with these faces and waits until the dice may be kept.
    void throwWith(std::vector<int> faces) {
        app_->forceNextThrow(std::move(faces));
        ASSERT_TRUE(tap("Cup"));
        wait(2.2f);
    }

    void keep(int die) { ASSERT_TRUE(tap("Dice[" + std::to_string(die) + "]")) << "die " << die; }

    std::vector<std::string> sounds() { return audio_->takePlayed(); }

    std::unique_ptr<engine::Engine> engine_;
    AppDelegate* app_ = nullptr;
    engine::MemoryStore* store_ = nullptr;
    engine::RecordingAudioPlayer* audio_ = nullptr;
    engine::ManualWallClock* clock_ = nullptr;
};
