// The ad plug-in that reaches AdMob and Unity Ads inside the app. Each host supplies a backend: the
// scripted plug-in of the headless runs, the desktop's demo video, the real networks on a device.
// Callbacks arrive on the game's main thread.
#pragma once

#include <memory>
#include <string>

enum class UnityFinishState { Completed, Skipped, Error };

class AdPluginListener {
public:
    virtual ~AdPluginListener() = default;
    virtual void onAdMobReward(const std::string& placement) = 0;
    virtual void onAdMobWillDismiss(const std::string& placement) = 0;
    virtual void onAdMobDidDismiss(const std::string& placement) = 0;
    virtual void onUnityFinish(const std::string& placement, UnityFinishState state) = 0;
};

class AdPlugin {
public:
    virtual ~AdPlugin() = default;
    virtual void initialiseAdMob() = 0;
    virtual void initialiseUnity() = 0;
    // The listener is not owned and must outlive the plug-in's use of it (the mediator lives for the
    // whole process).
    virtual void setAdMobListener(AdPluginListener* listener) = 0;
    virtual void setUnityListener(AdPluginListener* listener) = 0;
    virtual void preloadAdMob(const std::string& placement) = 0;
    virtual bool isAdMobAvailable(const std::string& placement) = 0;
    virtual void showAdMob(const std::string& placement) = 0;
    virtual bool isUnityReady(const std::string& placement) = 0;
    virtual void showUnity(const std::string& placement) = 0;
};

// The process's plug-in. Until a host installs one, nothing is ever available and nothing shows.
AdPlugin& adPlugin();
// Installs the host's backend (null restores the empty one).
void setAdPlugin(std::unique_ptr<AdPlugin> plugin);
