// An ad plug-in that passes every call to another one (the desktop's demo video) and writes each
// outcome it reports to the game as the scenario line that makes the headless scripted plug-in
// deliver the same callback ("ads admob reward", "ads unity finish completed"), at the frame it
// came. A recording starts with "ads auto off", so in the replay those lines are the only outcomes.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "services/ad_plugin.h"

class RecordedAdPlugin : public AdPlugin {
  public:
    // `write` receives each scenario line.
    RecordedAdPlugin(std::unique_ptr<AdPlugin> inner, std::function<void(std::string_view)> write);

    void initialiseAdMob() override { inner_->initialiseAdMob(); }
    void initialiseUnity() override { inner_->initialiseUnity(); }
    void setAdMobListener(AdPluginListener* listener) override;
    void setUnityListener(AdPluginListener* listener) override;
    void preloadAdMob(const std::string& placement) override { inner_->preloadAdMob(placement); }
    bool isAdMobAvailable(const std::string& placement) override { return inner_->isAdMobAvailable(placement); }
    void showAdMob(const std::string& placement) override { inner_->showAdMob(placement); }
    bool isUnityReady(const std::string& placement) override { return inner_->isUnityReady(placement); }
    void showUnity(const std::string& placement) override { inner_->showUnity(placement); }

  private:
    // Stands between the inner plug-in and the game's listener.
    class Relay : public AdPluginListener {
      public:
        Relay(RecordedAdPlugin& owner) : owner_(owner) {}
        void onAdMobReward(const std::string& placement) override;
        void onAdMobWillDismiss(const std::string& placement) override;
        void onAdMobDidDismiss(const std::string& placement) override;
        void onUnityFinish(const std::string& placement, UnityFinishState state) override;
        AdPluginListener* game = nullptr;

      private:
        RecordedAdPlugin& owner_;
    };

    std::unique_ptr<AdPlugin> inner_;
    std::function<void(std::string_view)> write_;
    Relay adMob_{*this}, unity_{*this};
};
