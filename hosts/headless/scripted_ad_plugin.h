// The ad plug-in of the headless runs. AdMob is available and Unity Ads ready unless the scenario
// says otherwise; every call is recorded as "admob.show rewarded", "unity.ready rewardedVideo", ...
// for the dumps' "plugin_calls".
//
// With auto on (the default) a video that is shown ends by itself 2 s of virtual time later as a
// watched video does: AdMob reward, will-dismiss, did-dismiss; Unity Ads finish "completed". A
// callback the scenario delivers ("ads admob willdismiss") comes at once and ends that network's
// video, so no automatic outcome follows it; "ads auto off" also drops the outcomes still pending.
// Callbacks go to the listeners the library registered; before it has, they are lost (one log line).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/ad_plugin.h"

class ScriptedAdPlugin : public AdPlugin {
  public:
    static constexpr double kWatchSeconds = 2;

    enum class Instruction {
        AutoOn,
        AutoOff,
        AdMobAvailable,
        AdMobUnavailable,
        UnityReady,
        UnityUnready,
        AdMobReward,
        AdMobWillDismiss,
        AdMobDidDismiss,
        UnityCompleted,
        UnitySkipped,
        UnityError,
    };
    // The words after "ads": "auto on", "admob reward", "unity finish skipped", ...; nullopt when
    // they are none of these.
    static std::optional<Instruction> parseInstruction(std::string_view words);

    void apply(Instruction instruction);
    // Virtual time passes; videos whose time is up end (their callbacks run now).
    void advance(double seconds);

    // The calls made since the last take, in order.
    std::vector<std::string> takeCalls();
    const std::vector<std::string>& calls() const { return calls_; }

    void initialiseAdMob() override;
    void initialiseUnity() override;
    void setAdMobListener(AdPluginListener* listener) override;
    void setUnityListener(AdPluginListener* listener) override;
    void preloadAdMob(const std::string& placement) override;
    bool isAdMobAvailable(const std::string& placement) override;
    void showAdMob(const std::string& placement) override;
    bool isUnityReady(const std::string& placement) override;
    void showUnity(const std::string& placement) override;

  private:
    void deliverAdMob(Instruction callback);
    void deliverUnity(UnityFinishState state);

    bool auto_ = true;
    bool adMobAvailable_ = true;
    bool unityReady_ = true;
    AdPluginListener* adMobListener_ = nullptr;
    AdPluginListener* unityListener_ = nullptr;
    // The placement of the latest show of each network, for the callbacks a scenario delivers.
    std::string adMobPlacement_ = "rewarded";
    std::string unityPlacement_ = "rewardedVideo";
    // The time left of a video on screen that ends by itself.
    std::optional<double> adMobShowing_, unityShowing_;
    std::vector<std::string> calls_;
};
