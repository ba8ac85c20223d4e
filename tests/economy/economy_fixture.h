// The economy screens in the test process: the game launched on a memory store, a recording host
// that answers the network check, and a small ad plug-in whose videos the test ends by hand (AdMob
// only: the reward order is the built-in one and Unity Ads is never ready). Screens are pushed over
// the table as their openers push them.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/scene_factories.h"
#include "engine/director.h"
#include "services/ad_network.h"
#include "services/ad_plugin.h"
#include "services/comman_bridge.h"
#include "services/host_bridge.h"
#include "tests/game/game_fixture.h"

class RecordingHost : public HostBridge {
public:
    HostAnswer call(HostMethod method) override {
        calls.push_back(hostMethodName(method));
        if (method == HostMethod::isConnected) return {true, connected};
        if (method == HostMethod::showNetworkErrorMessage) return {true, false};
        return {true, false};  // AppLovin and StartApp show nothing
    }
    bool connected = true;
    std::vector<std::string> calls;
};

class ManualAdPlugin : public AdPlugin {
public:
    void initialiseAdMob() override {}
    void initialiseUnity() override {}
    void setAdMobListener(AdPluginListener* l) override { listener = l; }
    void setUnityListener(AdPluginListener*) override {}
    void preloadAdMob(const std::string&) override {}
    bool isAdMobAvailable(const std::string&) override { return available; }
    void showAdMob(const std::string&) override { ++shown; }
    bool isUnityReady(const std::string&) override { return false; }
    void showUnity(const std::string&) override {}

    // The video on screen earned its reward and closed.
    void finishWatched() {
        listener->onAdMobReward("rewarded");
        listener->onAdMobWillDismiss("rewarded");
        listener->onAdMobDidDismiss("rewarded");
    }
    // The player closed the video before the reward.
    void closeEarly() {
        listener->onAdMobWillDismiss("rewarded");
        listener->onAdMobDidDismiss("rewarded");
    }

    AdPluginListener* listener = nullptr;
    bool available = true;
    int shown = 0;
};

// Keeps the store as every flush made it durable: what a kill at any moment could leave on disk.
class SnapshotStore : public engine::MemoryStore {
public:
    bool flush() override {
        snapshots.push_back(entries());
        return MemoryStore::flush();
    }
    std::vector<std::map<std::string, std::string>> snapshots;
};

// What no flushed store may hold, because no rule would ever change it again: no free spin and no
// spin timer, or no chip videos and no reward timer. Empty for a sound store.
inline std::string stalledState(const std::map<std::string, std::string>& saved) {
    auto text = [&](const char* key) {
        auto found = saved.find(key);
        return found == saved.end() ? std::string() : found->second;
    };
    auto runs = [&](const char* duration, const char* end) {
        return !text(duration).empty() && text(duration) != "0" && !text(end).empty() && text(end) != "0";
    };
    if (text("isSpinEnable") != "true" && !runs("nextSpinSeconds", "nextSpinTime")) {
        return "no spin, no spin timer";
    }
    const auto chances = text("avalableNoOfChanceToViewVideo");
    if ((chances.empty() || std::stoi(chances) < 1) && !runs("nextRewardAdSeconds", "nextRewardAdTime"))
        return "no chip videos, no reward timer";
    return "";
}

class EconomyFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        auto host = std::make_unique<RecordingHost>();
        host_ = host.get();
        setHostBridge(std::move(host));
        auto plugin = std::make_unique<ManualAdPlugin>();
        plugin_ = plugin.get();
        setAdPlugin(std::move(plugin));
    }

    void TearDown() override {
        AdNetwork::destroyInstance();
        setAdPlugin(nullptr);
        setHostBridge(nullptr);
        GameFixture::TearDown();
    }

    // Launches on a used store (the table's scoring board seen) with these balances and counters, and
    // brings up the mediator as the splash does.
    void launchWith(int chips, int powers, int chipVideos = 7, int spinVideos = 7, bool spinEnabled = true,
                    engine::Size pixels = {1136, 640}) {
        launch({{"isGameLaunchFirstTime", "true"},
                {"Fist_time_User", "true"},
                {"isMusicOn", "true"},
                {"isSoundOn", "true"},
                {"Chips_Total", std::to_string(chips)},
                {"Power_Total", std::to_string(powers)},
                {"avalableNoOfChanceToViewVideo", std::to_string(chipVideos)},
                {"avalableNoOfChanceToViewVideoForSpin", std::to_string(spinVideos)},
                {"isSpinEnable", spinEnabled ? "true" : "false"},
                // Without a spin, its countdown runs (an hour from the manual clock's start).
                {"nextSpinSeconds", spinEnabled ? "" : "3600000"},
                {"nextSpinTime", spinEnabled ? "" : "1700003600000"}},
               pixels);
        auto* network = AdNetwork::getInstance();
        network->initialisePlugins();
        network->registerListeners();
        wait(0.1f);
    }

    // Pushes the screen over whatever runs, as an opener does, and lets it settle.
    void open(Screen screen) {
        engine_->director().pushScene(createScreenScene(screen));
        wait(0.1f);
    }

    // The dump of the running economy screen under its class name.
    engine::Json screenState(const char* className) const {
        engine::Json out = engine::Json::object();
        for (auto* child : engine_->director().runningScene()->children()) child->dumpState(out);
        return out.contains(className) ? out[className] : engine::Json();
    }

    std::string runningClass() const {
        for (auto* child : engine_->director().runningScene()->children()) {
            auto type = child->typeName();
            if (type != "Node" && type != "Layer" && type != "ColorLayer") return std::string(type);
        }
        return "none";
    }

    engine::RecordingPlatform& platform() { return static_cast<engine::RecordingPlatform&>(engine_->platform()); }
    int status() const { return AdNetwork::getInstance()->rewardAdStatus; }
    std::int64_t now() const { return clock_->nowMs(); }
    void clockForward(double hours) { clock_->advanceMs(static_cast<std::int64_t>(hours * 3'600'000)); }
    int savedInt(const char* key) const { return store_->getInt(key); }

    static constexpr std::int64_t kHour = 3'600'000;

    RecordingHost* host_ = nullptr;
    ManualAdPlugin* plugin_ = nullptr;
};

// A fixture of these whose store keeps every flushed state (`flushed()`).
template <class Fixture>
class FlushSnapshots : public Fixture {
protected:
    std::unique_ptr<engine::MemoryStore> makeStore() const override {
        return std::make_unique<SnapshotStore>();
    }
    std::vector<std::map<std::string, std::string>>& flushed() {
        return static_cast<SnapshotStore*>(this->store_)->snapshots;
    }
};
