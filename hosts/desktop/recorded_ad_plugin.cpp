/*
 * Wraps another ad plug-in and records its outcomes. A relay for each network takes the game's
 * place as the inner plug-in's listener, writes a scenario line and then passes the callback on
 * unchanged. The line comes first, so whatever the game does in response is recorded after it.
 */
#include "hosts/desktop/recorded_ad_plugin.h"

RecordedAdPlugin::RecordedAdPlugin(std::unique_ptr<AdPlugin> inner, std::function<void(std::string_view)> write)
    : inner_(std::move(inner)), write_(std::move(write)) {}

void RecordedAdPlugin::setAdMobListener(AdPluginListener* listener) {
    adMob_.game = listener;
    // Null is passed on as null, so the inner plug-in is not handed a relay that has no game
    // listener behind it.
    inner_->setAdMobListener(listener ? &adMob_ : nullptr);
}

void RecordedAdPlugin::setUnityListener(AdPluginListener* listener) {
    unity_.game = listener;
    inner_->setUnityListener(listener ? &unity_ : nullptr);
}

void RecordedAdPlugin::Relay::onAdMobReward(const std::string& placement) {
    owner_.write_("ads admob reward");
    game->onAdMobReward(placement);
}

void RecordedAdPlugin::Relay::onAdMobWillDismiss(const std::string& placement) {
    owner_.write_("ads admob willdismiss");
    game->onAdMobWillDismiss(placement);
}

void RecordedAdPlugin::Relay::onAdMobDidDismiss(const std::string& placement) {
    owner_.write_("ads admob diddismiss");
    game->onAdMobDidDismiss(placement);
}

void RecordedAdPlugin::Relay::onUnityFinish(const std::string& placement, UnityFinishState state) {
    owner_.write_(state == UnityFinishState::Completed ? "ads unity finish completed"
                  : state == UnityFinishState::Skipped ? "ads unity finish skipped"
                                                       : "ads unity finish error");
    game->onUnityFinish(placement, state);
}
