// The rewarded-video family on the chip shop: a paid chip video, the seventh video of a period and
// its 3-hour timer, the hour-off videos, the timer ending on the open screen, failed and unasked-for
// outcomes, the reward popup's buttons and the network check.
#include "common/saved_keys.h"
#include "economy_fixture.h"

namespace {

class ChipVideos : public EconomyFixture {
protected:
    void openShop(int chips = 100, int chipVideos = 7) {
        launchWith(chips, 10, chipVideos);
        open(Screen::ChipShop);
        wait(1.0f);
        ASSERT_EQ(runningClass(), "Shop_Screen");
    }

    engine::Json shop() const { return screenState("Shop_Screen"); }

    // Watch, then watch now on the offer panel: the video is on screen.
    void startVideo() {
        ASSERT_TRUE(tap("Watch_Button"));
        wait(0.3f);
        ASSERT_TRUE(shop()["Offer_Panel_Open"].get<bool>());
        ASSERT_TRUE(tap("Watch_Now_Button"));
        wait(0.1f);
    }

    void watchVideo() {
        startVideo();
        plugin_->finishWatched();
        wait(0.1f);
    }

    // Touches come back one second after a popup button.
    void tapPopup(const std::string& name) {
        ASSERT_TRUE(tap(name)) << name;
        wait(1.1f);
    }
};

TEST_F(ChipVideos, AWatchedVideoPaysOneHundredChipsOnceAndShowsThePopup) {
    openShop();
    startVideo();
    EXPECT_EQ(status(), 0);
    EXPECT_FALSE(shop()["Loading_Overlay"].is_null());
    EXPECT_EQ(plugin_->shown, 1);
    EXPECT_EQ(shop()["Pending_Kind"], 1);
    EXPECT_EQ(shop()["Pending_Amount"], 100);

    plugin_->finishWatched();
    wait(0.1f);
    EXPECT_EQ(Chips_Total, 200);
    EXPECT_EQ(savedInt(saved_key::Chips_Total), 200);
    EXPECT_EQ(avalableNoOfChanceToViewVideo, 6);
    EXPECT_EQ(savedInt(saved_key::avalableNoOfChanceToViewVideo), 6);
    EXPECT_EQ(status(), -1);
    const auto s = shop();
    EXPECT_TRUE(s["Loading_Overlay"].is_null());
    EXPECT_EQ(s["Chip_Count"]["text"], "200");
    EXPECT_EQ(s["Free_Chips_Amount"]["text"], "100");
    EXPECT_EQ(s["Reward_Popup_Layer"]["scale"][0], 1.0);
    EXPECT_EQ(s["Reward_Message"]["text"], "100 COINS\nRewarded");
    EXPECT_EQ(s["Reward_Chip_Count"]["text"], "200");
    EXPECT_EQ(s["Chances_Badge_Text"]["text"], "6");
    EXPECT_EQ(s["Watch_Again_Button"]["scale"][0], 1.0);
    EXPECT_EQ(s["Hour_Off_Button"]["scale"][0], 0.0);
    EXPECT_FALSE(s["Reward_Timer_Button"]["visible"].get<bool>());

    // A second reward callback for the same video, or the status set again, pays nothing more.
    plugin_->finishWatched();
    wait(0.1f);
    AdNetwork::getInstance()->rewardAdStatus = 1;
    wait(0.1f);
    EXPECT_EQ(Chips_Total, 200);
    EXPECT_EQ(savedInt(saved_key::Chips_Total), 200);
    EXPECT_EQ(avalableNoOfChanceToViewVideo, 6);
}

TEST_F(ChipVideos, WatchAgainOffersTheNextVideoAndTheSeventhStartsTheRewardTimer) {
    openShop(100, 2);
    watchVideo();
    EXPECT_EQ(avalableNoOfChanceToViewVideo, 1);
    wait(1.0f);
    tapPopup("Watch_Again_Button");
    EXPECT_TRUE(shop()["Offer_Panel_Open"].get<bool>());
    EXPECT_EQ(shop()["Offer_Text"]["text"], "Watch rewarded ads and get 100 chips FREE!");
    ASSERT_TRUE(tap("Watch_Now_Button"));
    wait(0.1f);
    plugin_->finishWatched();
    wait(0.1f);

    EXPECT_EQ(Chips_Total, 300);
    EXPECT_EQ(avalableNoOfChanceToViewVideo, 0);
    EXPECT_EQ(nextRewardAdSeconds, 3 * kHour);
    EXPECT_EQ(nextRewardAdTime, now() + 3 * kHour);
    EXPECT_EQ(store_->getString(saved_key::nextRewardAdSeconds), "10800000");
    EXPECT_EQ(store_->getString(saved_key::nextRewardAdTime), std::to_string(now() + 3 * kHour));
    const auto s = shop();
    EXPECT_EQ(s["Watch_Again_Button"]["scale"][0], 0.0);
    EXPECT_EQ(s["Hour_Off_Button"]["scale"][0], 1.0);
    EXPECT_TRUE(s["Reward_Timer_Button"]["visible"].get<bool>());
    EXPECT_EQ(s["Reward_Timer_Text"]["text"], "Next Video : 03:00:00");

    // The countdown follows the clock.
    clockForward(0.5);
    wait(0.1f);
    EXPECT_EQ(shop()["Reward_Timer_Text"]["text"], "Next Video : 02:30:00");
}

// The seventh video's chips, its chance and the reward timer it starts are one flush, and the
// timer's end refills the chances in the flush that stops it: no flushed store is left with no chip
// videos and no timer.
class ChipVideoFlushes : public FlushSnapshots<ChipVideos> {};

TEST_F(ChipVideoFlushes, TheLastVideoOfAPeriodAndItsTimerAreOneFlushAndSoAreTheEndAndTheRefill) {
    openShop(100, 1);
    startVideo();
    flushed().clear();
    plugin_->finishWatched();
    wait(0.1f);
    ASSERT_EQ(flushed().size(), 1u);
    const auto& paid = flushed().front();
    EXPECT_EQ(paid.at(saved_key::Chips_Total), "200");
    EXPECT_EQ(paid.at(saved_key::avalableNoOfChanceToViewVideo), "0");
    EXPECT_EQ(paid.at(saved_key::nextRewardAdSeconds), "10800000");

    flushed().clear();
    clockForward(3);
    wait(0.1f);
    ASSERT_EQ(flushed().size(), 1u);
    EXPECT_EQ(flushed().front().at(saved_key::avalableNoOfChanceToViewVideo), "7");
    EXPECT_EQ(flushed().front().at(saved_key::nextRewardAdTime), "0");
    for (const auto& saved : flushed()) EXPECT_EQ(stalledState(saved), "");
}

class HourOff : public ChipVideos, public ::testing::WithParamInterface<double> {};

// With no chances left the watch button opens the popup on the timer; its hour-off video takes an
// hour off, or ends the timer when an hour or less was left.
TEST_P(HourOff, TakesAnHourOffOrEndsTheTimer) {
    const double hoursPassed = GetParam();
    openShop(100, 0);
    CommanBridge::getInstance()->startRewardAdTimer(3);
    const auto end = nextRewardAdTime;
    clockForward(hoursPassed);
    ASSERT_TRUE(tap("Watch_Button"));
    wait(1.1f);
    auto s = shop();
    EXPECT_FALSE(s["Offer_Panel_Open"].get<bool>());
    EXPECT_EQ(s["Reward_Popup_Layer"]["scale"][0], 1.0);
    EXPECT_TRUE(s["Reward_Coin_Box"]["visible"].get<bool>());
    EXPECT_FALSE(s["Reward_Message"]["visible"].get<bool>());
    EXPECT_EQ(s["Hour_Off_Button"]["scale"][0], 1.0);

    tapPopup("Hour_Off_Button");
    s = shop();
    EXPECT_EQ(s["Pending_Kind"], 2);
    EXPECT_EQ(s["Offer_Text"]["text"], "Watch rewarded ads to reduce 1 hour time!");
    ASSERT_TRUE(tap("Watch_Now_Button"));
    wait(0.1f);
    plugin_->finishWatched();
    wait(0.1f);
    s = shop();
    EXPECT_EQ(Chips_Total, 100);
    EXPECT_EQ(s["Reward_Message"]["text"], "1 Hour\nReduced!");
    EXPECT_EQ(s["Reward_Popup_Layer"]["scale"][0], 1.0);
    if (hoursPassed < 2) {
        EXPECT_EQ(nextRewardAdTime, end - kHour);
        EXPECT_EQ(nextRewardAdSeconds, 2 * kHour);
        EXPECT_EQ(avalableNoOfChanceToViewVideo, 0);
        EXPECT_EQ(s["Hour_Off_Button"]["scale"][0], 1.0);
        EXPECT_TRUE(s["Reward_Message"]["visible"].get<bool>());
        EXPECT_FALSE(s["Reward_Coin_Box"]["visible"].get<bool>());
    } else {
        // Form 3: the period starts again.
        EXPECT_EQ(nextRewardAdTime, 0);
        EXPECT_EQ(nextRewardAdSeconds, 0);
        EXPECT_EQ(avalableNoOfChanceToViewVideo, 7);
        EXPECT_EQ(savedInt(saved_key::avalableNoOfChanceToViewVideo), 7);
        EXPECT_EQ(s["Watch_Again_Button"]["scale"][0], 1.0);
        EXPECT_EQ(s["Hour_Off_Button"]["scale"][0], 0.0);
        EXPECT_FALSE(s["Reward_Timer_Button"]["visible"].get<bool>());
        EXPECT_EQ(s["Chances_Badge_Text"]["text"], "7");
    }
}

INSTANTIATE_TEST_SUITE_P(TimeLeft, HourOff, ::testing::Values(0.5, 2.5),
                         [](const auto& p) { return p.param < 2 ? "MoreThanAnHourLeft" : "LessThanAnHourLeft"; });

TEST_F(ChipVideos, TheRewardTimerEndingOnTheOpenShopRefillsTheChances) {
    openShop(100, 0);
    CommanBridge::getInstance()->startRewardAdTimer(3);
    wait(0.1f);
    clockForward(3);
    wait(0.1f);
    EXPECT_EQ(avalableNoOfChanceToViewVideo, 7);
    EXPECT_EQ(savedInt(saved_key::avalableNoOfChanceToViewVideo), 7);
    EXPECT_EQ(nextRewardAdTime, 0);
    const auto s = shop();
    EXPECT_EQ(s["Reward_Popup_Layer"]["scale"][0], 1.0);
    EXPECT_EQ(s["Watch_Again_Button"]["scale"][0], 1.0);
    EXPECT_EQ(s["Offer_Amount_Text"]["text"], "Get 100 Coins");
    EXPECT_EQ(s["Free_Chips_Amount"]["text"], "100");
    EXPECT_EQ(Chips_Total, 100);
}

TEST_F(ChipVideos, AFailedVideoPaysNothingAndTheCountdownRunsOn) {
    openShop(100, 0);
    CommanBridge::getInstance()->startRewardAdTimer(3);
    ASSERT_TRUE(tap("Watch_Button"));
    wait(1.1f);
    tapPopup("Hour_Off_Button");
    plugin_->available = false;  // no network of the order can show a video
    ASSERT_TRUE(tap("Watch_Now_Button"));
    wait(0.1f);
    EXPECT_EQ(platform().alerts.size(), 1u);
    EXPECT_EQ(status(), -1);
    auto s = shop();
    EXPECT_TRUE(s["Loading_Overlay"].is_null());
    EXPECT_FALSE(s["Awaiting_Video"].get<bool>());
    EXPECT_EQ(Chips_Total, 100);
    EXPECT_EQ(nextRewardAdSeconds, 3 * kHour);
    const auto before = s["Reward_Timer_Text"]["text"];

    // Only the video poll stops: a quarter of an hour later the countdown shows it.
    clockForward(0.25);
    wait(0.5f);
    EXPECT_NE(shop()["Reward_Timer_Text"]["text"], before);
    EXPECT_FALSE(shop()["Video_Polling"].get<bool>());
    // The timer's end passing refills the chances as on a shop whose video never failed.
    clockForward(3);
    wait(0.1f);
    EXPECT_EQ(avalableNoOfChanceToViewVideo, 7);
    EXPECT_EQ(nextRewardAdTime, 0);
}

TEST_F(ChipVideos, AVideoClosedEarlyPaysNothing) {
    openShop();
    startVideo();
    plugin_->closeEarly();
    wait(0.1f);
    EXPECT_EQ(Chips_Total, 100);
    EXPECT_EQ(avalableNoOfChanceToViewVideo, 7);
    EXPECT_TRUE(shop()["Loading_Overlay"].is_null());
    EXPECT_EQ(shop()["Reward_Popup_Layer"]["scale"][0], 0.0);
}

TEST_F(ChipVideos, TheCloseButtonOfTheRewardPopupPaysAndStartsNothing) {
    openShop(100, 1);
    watchVideo();
    EXPECT_EQ(Chips_Total, 200);
    const auto timerEnd = nextRewardAdTime;
    wait(1.0f);
    tapPopup("Reward_Close_Button");
    EXPECT_EQ(status(), -1);
    const auto s = shop();
    EXPECT_EQ(s["Reward_Popup_Layer"]["scale"][0], 0.0);
    EXPECT_EQ(s["Reward_Dim"]["scale"][0], 0.0);
    EXPECT_FALSE(s["Offer_Panel_Open"].get<bool>());
    EXPECT_EQ(Chips_Total, 200);
    EXPECT_EQ(nextRewardAdTime, timerEnd);
    EXPECT_EQ(plugin_->shown, 1);
}

// A screen that did not ask for the video (the wheel closed while its video was sought) pays
// nothing for it, even with a chips video of its own behind it.
TEST_F(ChipVideos, AnOutcomeTheShopDidNotAskForPaysNothing) {
    openShop();
    watchVideo();
    wait(1.0f);
    tapPopup("Reward_Close_Button");
    ASSERT_EQ(shop()["Pending_Kind"], 1);
    AdNetwork::getInstance()->showRewardAd();
    plugin_->finishWatched();
    wait(0.1f);
    EXPECT_EQ(status(), -1);
    EXPECT_EQ(Chips_Total, 200);
    EXPECT_EQ(avalableNoOfChanceToViewVideo, 6);
    EXPECT_EQ(shop()["Reward_Popup_Layer"]["scale"][0], 0.0);
}

TEST_F(ChipVideos, WithoutANetworkTheWatchButtonOnlyShowsTheNetworkMessage) {
    openShop();
    host_->connected = false;
    host_->calls.clear();
    ASSERT_TRUE(tap("Watch_Button"));
    wait(0.3f);
    EXPECT_EQ(host_->calls, (std::vector<std::string>{"isConnected", "showNetworkErrorMessage"}));
    EXPECT_FALSE(shop()["Offer_Panel_Open"].get<bool>());
    EXPECT_FALSE(isPoppupOpen);
}

TEST_F(ChipVideos, TheCancelButtonClosesTheOfferWithoutAVideo) {
    openShop();
    ASSERT_TRUE(tap("Watch_Button"));
    wait(0.3f);
    ASSERT_TRUE(tap("Offer_Cancel_Button"));
    wait(0.1f);
    EXPECT_FALSE(isPoppupOpen);
    EXPECT_EQ(shop()["Offer_Panel_Layer"]["scale"][0], 0.0);
    EXPECT_EQ(plugin_->shown, 0);
}

TEST_F(ChipVideos, TheCloseButtonSetsTheRefreshFlagAndPops) {
    openShop();
    Chips_Bool = false;
    ASSERT_TRUE(tap("Close_Button"));
    wait(0.1f);
    EXPECT_TRUE(Chips_Bool);
    EXPECT_EQ(runningClass(), "Play_Area");
}

TEST_F(ChipVideos, TheBackKeySetsTheRefreshFlagAndPopsOnce) {
    openShop();
    Chips_Bool = false;
    back();
    back();
    wait(0.1f);
    EXPECT_TRUE(Chips_Bool);
    EXPECT_EQ(runningClass(), "Play_Area");
    EXPECT_EQ(engine_->director().sceneCount(), 1u);
}

}  // namespace
