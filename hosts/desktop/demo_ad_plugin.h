// The ad plug-in on a Linux desktop: no ad network, a simulated video instead. AdMob always has a
// video and Unity Ads is always ready. A shown video covers the game with a dark layer, a panel
// that names the network, a 5-second countdown in frame time and a progress bar; the game hears no
// touch and no back key meanwhile. Every call is logged ("demo ads: admob.available rewarded -> yes").
//
// Watched to the end, the video closes itself and reports what a watched video reports: AdMob its
// reward, then will-dismiss and did-dismiss; Unity Ads finish "completed". An AdMob video has a
// close button (and the back key): closing early reports will-dismiss and did-dismiss with no
// reward. A Unity Ads rewarded video cannot be skipped, as with the real "rewardedVideo"
// placement: it has no close button and ignores the back key, so its only finish is "completed".
#pragma once

#include <memory>
#include <string>

#include "hosts/desktop/overlay_panel.h"
#include "services/ad_plugin.h"

class DemoAdPlugin : public AdPlugin {
  public:
    static constexpr float kVideoSeconds = 5;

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
    enum class Network { AdMob, Unity };

    void play(Network network, const std::string& placement);
    void tick(float dt);
    // The video leaves the screen; `watched` = it ran to the end.
    void finish(bool watched);

    AdPluginListener* adMobListener_ = nullptr;
    AdPluginListener* unityListener_ = nullptr;
    std::unique_ptr<OverlayPanel> video_;  // the video on screen, if any
    Network network_ = Network::AdMob;
    std::string placement_;
    float elapsed_ = 0;
    engine::Label* countdown_ = nullptr;  // owned by the panel
    engine::Node* progress_ = nullptr;    // owned by the panel; its x scale follows the time
};
