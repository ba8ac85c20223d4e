// The ad mediator, one object for the whole process. Creating it restores the three saved ad orders
// and AD_SHOW_COUNTER and sends the configuration request (once); the reply replaces the orders and
// saves them. A rewarded video walks the reward order, reading it afresh at each step: AdMob and
// Unity Ads through the ad plug-in, AppLovin and StartApp through the host. The outcome lands in
// rewardAdStatus, which the asking screen polls every frame.
//
// The configuration server is outside our control, so its reply is bounded: a body larger than
// kLargestReplyBytes or a list longer than kLongestOrder is a failed reply (the saved orders stay),
// and a saved counter is never trusted beyond kLongestOrder or the entries actually saved.
#pragma once

#include <cstddef>
#include <string>

#include "engine/http.h"
#include "engine/json.h"
#include "services/ad_plugin.h"

class AdNetwork : public AdPluginListener {
public:
    // The real reply is a few hundred bytes with a handful of entries a list.
    static constexpr std::size_t kLargestReplyBytes = 32 * 1024;
    static constexpr std::size_t kLongestOrder = 32;

    // Created on first use (restore, then request); lives until the process ends.
    static AdNetwork* getInstance();
    // The mediator if it has been created, else null (dumps must not create it).
    static AdNetwork* existing();
    // For test processes that start the game more than once: forgets the mediator, so the next
    // getInstance restores and requests again.
    static void destroyInstance();
    // The configuration server (https://host[:port]); the build setting unless a host overrides it
    // before the mediator is created. Any other scheme is refused: no request is sent.
    static void setConfigServer(std::string address);
    static const std::string& configServer();

    // ---- configuration -------------------------------------------------------------------------------
    void getAdValues();
    void onHttpRequestCompleted(const engine::HttpResponse& response);

    // ---- rewarded videos -----------------------------------------------------------------------------
    // Starts a request from the first entry of the reward order.
    void showRewardAd();
    // Tries the entries after the last one tried, in turn, until one shows a video; when none is
    // left, rewardAdFailed. Also what the host's rewardAdFailedCallback does during a request.
    void showRewardAdWithSequence();
    // One try on one network: true when a video is on screen (or the host will report back).
    bool showAdMobRewardAd();
    bool showUnityRewardAd();
    bool showAppLovinRewardAd();
    bool showStartAppRewardAd();
    // The reward was earned; also the host's rewardAdSuccessCallback.
    void rewardAdSuccess();
    // No network could show a video: the system alert, then status 2.
    void rewardAdFailed();

    // ---- plug-in set-up (the splash, 3.1 s after start) ---------------------------------------------
    void initialisePlugins();
    // The mediator becomes the listener of both plug-ins and AdMob preloads "rewarded".
    void registerListeners();

    // 0 a request under way, 1 the reward was earned, 2 the request failed; the screen that acted
    // sets -1.
    int rewardAdStatus = -1;
    // How many entries of the reward order the current request has taken; the entry under try is
    // the one before it.
    unsigned rewardAdIndex = 0;

    // Writes rewardAdStatus, rewardAdIndex, the three orders and AD_SHOW_COUNTER into `out`.
    void dumpState(engine::Json& out) const;

    // ---- plug-in callbacks -----------------------------------------------------------------------------
    void onAdMobReward(const std::string& placement) override;
    void onAdMobWillDismiss(const std::string& placement) override;
    void onAdMobDidDismiss(const std::string& placement) override;
    void onUnityFinish(const std::string& placement, UnityFinishState state) override;

private:
    AdNetwork();
    void restoreOrders();
    // The entry's network tried once; a name that no network answers to is a failed try.
    bool tryRewardEntry(const std::string& entry);
    void adMobClosed(const std::string& placement);
};
