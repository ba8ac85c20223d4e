/*
 * Makes one chosen request through the game's services and, for a video, waits for its outcome.
 * afterFrame must be called every frame: it first holds back until the delay has passed, then
 * makes the request once, and for a video goes on to poll rewardAdStatus until it is 1 or 2.
 */
#include "hosts/desktop/test_request.h"

#include "engine/log.h"
#include "services/ad_network.h"
#include "services/comman_bridge.h"

std::optional<TestRequest::Kind> TestRequest::named(std::string_view name) {
    if (name == "video") return Kind::Video;
    if (name == "exit-dialog") return Kind::ExitDialog;
    if (name == "network-message") return Kind::NetworkMessage;
    return std::nullopt;
}

void TestRequest::afterFrame(double secondsSinceFirstFrame) {
    if (polling_) {
        AdNetwork* network = AdNetwork::getInstance();
        if (network->rewardAdStatus == 1 || network->rewardAdStatus == 2) {
            engine::log("test request: rewardAdStatus %d", network->rewardAdStatus);
            network->rewardAdStatus = -1;
            polling_ = false;
        }
        return;
    }
    if (made_ || secondsSinceFirstFrame < kDelaySeconds) return;
    // Set before the request is made, so no later frame repeats it.
    made_ = true;
    auto* bridge = CommanBridge::getInstance();
    switch (kind_) {
        case Kind::Video:
            engine::log("test request: a rewarded video");
            // The plug-ins and their listeners are set up before the video is asked for; polling
            // begins with the next frame.
            bridge->initialiseAdPlugins();
            bridge->registerAdListeners();
            AdNetwork::getInstance()->showRewardAd();
            polling_ = true;
            break;
        case Kind::ExitDialog:
            engine::log("test request: the exit question");
            bridge->showExitDialog();
            break;
        case Kind::NetworkMessage:
            engine::log("test request: the network message");
            bridge->showNetworkErrorMessage();
            break;
    }
}
