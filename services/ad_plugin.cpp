/*
 * Keeps the process's one ad backend in a slot that is never empty: NoAdPlugin fills it at first
 * use and whenever null is installed, so callers need no null check.
 */
#include "services/ad_plugin.h"

namespace {

class NoAdPlugin : public AdPlugin {
public:
    void initialiseAdMob() override {}
    void initialiseUnity() override {}
    void setAdMobListener(AdPluginListener*) override {}
    void setUnityListener(AdPluginListener*) override {}
    void preloadAdMob(const std::string&) override {}
    bool isAdMobAvailable(const std::string&) override { return false; }
    void showAdMob(const std::string&) override {}
    bool isUnityReady(const std::string&) override { return false; }
    void showUnity(const std::string&) override {}
};

std::unique_ptr<AdPlugin>& installedPlugin() {
    static std::unique_ptr<AdPlugin> plugin = std::make_unique<NoAdPlugin>();
    return plugin;
}

}  // namespace

AdPlugin& adPlugin() { return *installedPlugin(); }

// Replacing the backend destroys the previous one, and listeners set on it are not carried over.
void setAdPlugin(std::unique_ptr<AdPlugin> plugin) {
    installedPlugin() = plugin ? std::move(plugin) : std::make_unique<NoAdPlugin>();
}
