#include "services/native_methods.h"

#include "services/ad_network.h"
#include "services/build_settings.h"
#include "services/comman_bridge.h"

namespace native_methods {

void rewardAdSuccessCallback() { AdNetwork::getInstance()->rewardAdSuccess(); }

void rewardAdFailedCallback() { AdNetwork::getInstance()->showRewardAdWithSequence(); }

void volumeOff() { CommanBridge::getInstance()->volumeOff(); }

void volumeOn() { CommanBridge::getInstance()->volumeOn(); }

void saveShareCallback() {}

std::string initScaleVal() { return build_settings::appLovinSdkKey; }

std::string initStartApp() { return build_settings::startAppId; }

}  // namespace native_methods
