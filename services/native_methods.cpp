#include "services/native_methods.h"

#include "engine/log.h"
#include "services/ad_network.h"
#include "services/build_settings.h"
#include "services/comman_bridge.h"

namespace native_methods {

void rewardAdSuccessCallback() { AdNetwork::getInstance()->rewardAdSuccess(); }

// Only a request under way has a next entry to try; a late or stray call would otherwise walk the
// whole order and alert the player about a video nobody asked for.
void rewardAdFailedCallback() {
    AdNetwork* network = AdNetwork::existing();
    if (network == nullptr || network->rewardAdStatus != 0) {
        engine::log("rewardAdFailedCallback: no rewarded video is being sought; ignored");
        return;
    }
    network->showRewardAdWithSequence();
}

void volumeOff() { CommanBridge::getInstance()->volumeOff(); }

void volumeOn() { CommanBridge::getInstance()->volumeOn(); }

void saveShareCallback() {}

std::string initScaleVal() { return build_settings::appLovinSdkKey; }

std::string initStartApp() { return build_settings::startAppId; }

}  // namespace native_methods
