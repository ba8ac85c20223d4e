// The services in the test process: an engine with a store that records what each flush made
// durable, recording audio and platform, a fake HTTP client and a manual wall clock; a scripted
// host and a recording ad plug-in installed in place of the real ones; the engine's log and the
// process's printed lines captured. Every test starts with the globals at their load values and
// no ad mediator, and leaves the process that way.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/globals.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "services/ad_network.h"
#include "services/ad_plugin.h"
#include "services/build_settings.h"
#include "services/host_bridge.h"

namespace services_test {

// Each flush appends what it made durable: the keys that changed since the previous flush, as
// "key=text", joined by " + " when one flush carried several writes ("" when it carried none).
class FlushRecordingStore : public engine::KeyValueStore {
  public:
    bool flush() override {
        std::string changes;
        for (const auto& [key, text] : values_) {
            auto old = durable_.find(key);
            if (old != durable_.end() && old->second == text) continue;
            if (!changes.empty()) changes += " + ";
            changes += key + "=" + text;
        }
        flushes.push_back(changes);
        durable_ = values_;
        return true;
    }
    // Writes no flush has covered yet.
    bool hasUnflushedWrites() const { return durable_ != values_; }
    // Forgets the flushes so far (what the test set up before the step it checks).
    void clearFlushes() { flushes.clear(); }

    std::vector<std::string> flushes;

  private:
    std::map<std::string, std::string> durable_;
};

// The host activity's static methods as a test scripts them: each answers from `answers`; a method
// without an entry is missing. Every call is recorded by the host's name for it.
class ScriptedHost : public HostBridge {
  public:
    HostAnswer call(HostMethod method) override {
        calls.emplace_back(hostMethodName(method));
        if (onCall) onCall(method);
        auto answer = answers.find(method);
        if (answer == answers.end()) return {};
        return {true, answer->second};
    }

    std::map<HostMethod, bool> answers{{HostMethod::isConnected, true},
                                       {HostMethod::showNetworkErrorMessage, false},
                                       {HostMethod::showExitPop, false},
                                       {HostMethod::showApplovinRewardAd, false},
                                       {HostMethod::showStartAppRewardAd, false}};
    std::vector<std::string> calls;
    std::function<void(HostMethod)> onCall;  // runs inside the call, before it answers
};

// The ad plug-in, recording each call as "admob.show rewarded" and friends.
class RecordingAdPlugin : public AdPlugin {
  public:
    void initialiseAdMob() override { calls.emplace_back("admob.initialise"); }
    void initialiseUnity() override { calls.emplace_back("unity.initialise"); }
    void setAdMobListener(AdPluginListener* listener) override {
        calls.emplace_back("admob.listener");
        adMobListener = listener;
    }
    void setUnityListener(AdPluginListener* listener) override {
        calls.emplace_back("unity.listener");
        unityListener = listener;
    }
    void preloadAdMob(const std::string& placement) override { calls.push_back("admob.preload " + placement); }
    bool isAdMobAvailable(const std::string& placement) override {
        calls.push_back("admob.available " + placement);
        return adMobAvailable;
    }
    void showAdMob(const std::string& placement) override { calls.push_back("admob.show " + placement); }
    bool isUnityReady(const std::string& placement) override {
        calls.push_back("unity.ready " + placement);
        return unityReady;
    }
    void showUnity(const std::string& placement) override { calls.push_back("unity.show " + placement); }

    bool adMobAvailable = false;
    bool unityReady = false;
    AdPluginListener* adMobListener = nullptr;
    AdPluginListener* unityListener = nullptr;
    std::vector<std::string> calls;
};

inline engine::HttpResponse httpReply(long status, std::string body) {
    engine::HttpResponse response;
    response.ok = true;
    response.status = status;
    response.body = std::move(body);
    return response;
}

inline engine::HttpResponse noReply(std::string why) {
    engine::HttpResponse response;
    response.error = std::move(why);
    return response;
}

class ServicesFixture : public ::testing::Test {
  protected:
    ServicesFixture() {
        resetGlobalsToLoadValues();
        AdNetwork::destroyInstance();
        AdNetwork::setConfigServer(build_settings::configServerUrl);
        auto host = std::make_unique<ScriptedHost>();
        host_ = host.get();
        setHostBridge(std::move(host));
        auto plugin = std::make_unique<RecordingAdPlugin>();
        plugin_ = plugin.get();
        setAdPlugin(std::move(plugin));
        engine::setLogSink([this](std::string_view line) { logLines.emplace_back(line); });
        engine::setPrintSink([this](std::string_view line) { printedLines.emplace_back(line); });
    }

    ~ServicesFixture() override {
        AdNetwork::destroyInstance();
        engine_.reset();
        setHostBridge(nullptr);
        setAdPlugin(nullptr);
        AdNetwork::setConfigServer(build_settings::configServerUrl);
        engine::setLogSink({});
        engine::setPrintSink({});
        resetGlobalsToLoadValues();
    }

    // Builds the engine on a store holding `saved` (key -> text). `http` replaces the fake client.
    void startEngine(const std::map<std::string, std::string>& saved = {},
                     std::unique_ptr<engine::HttpClient> http = nullptr) {
        engine::Services services;
        auto store = std::make_unique<FlushRecordingStore>();
        for (const auto& [key, text] : saved) store->setString(key, text);
        store->flush();
        store->clearFlushes();
        store_ = store.get();
        services.store = std::move(store);
        auto audio = std::make_unique<engine::RecordingAudioPlayer>();
        audio_ = audio.get();
        services.audio = std::move(audio);
        auto platform = std::make_unique<engine::RecordingPlatform>();
        platform_ = platform.get();
        services.platform = std::move(platform);
        auto clock = std::make_unique<engine::ManualWallClock>();
        clock_ = clock.get();
        services.clock = std::move(clock);
        if (http) {
            services.http = std::move(http);
        } else {
            auto fake = std::make_unique<engine::FakeHttpClient>();
            http_ = fake.get();
            services.http = std::move(fake);
        }
        engine_ = std::make_unique<engine::Engine>(std::move(services));
        engine_->director().runWithScene(engine::Scene::create());
    }

    // One engine frame: HTTP replies are delivered in it.
    void frame() { engine_->frame(1.0f / 60.0f); }

    // The mediator, created on this call (restore and request) unless it exists.
    AdNetwork& mediator() { return *AdNetwork::getInstance(); }

    // Log lines that start with `prefix`, in order.
    std::vector<std::string> logged(std::string_view prefix) const {
        std::vector<std::string> found;
        for (const auto& line : logLines) {
            if (std::string_view(line).substr(0, prefix.size()) == prefix) found.push_back(line);
        }
        return found;
    }

    std::unique_ptr<engine::Engine> engine_;
    FlushRecordingStore* store_ = nullptr;
    engine::RecordingAudioPlayer* audio_ = nullptr;
    engine::RecordingPlatform* platform_ = nullptr;
    engine::ManualWallClock* clock_ = nullptr;
    engine::FakeHttpClient* http_ = nullptr;  // null when a test brought its own client
    ScriptedHost* host_ = nullptr;
    RecordingAdPlugin* plugin_ = nullptr;
    std::vector<std::string> logLines;
    std::vector<std::string> printedLines;
};

}  // namespace services_test
