// The device-services bridge: the two countdown timers and their records, the conversions, the
// sound around videos, the network check, the store page and the host's native methods.
#include <climits>
#include <string>
#include <vector>

#include "services/comman_bridge.h"
#include "services/native_methods.h"
#include "services_fixture.h"

namespace services_test {
namespace {

// Milliseconds are the unit of the timer globals and their records, while the start, reduce and
// add calls take hours: startRewardAdTimer(3) is checked against 3 * 3,600,000 = 10,800,000.
constexpr std::int64_t kHour = 3'600'000;
constexpr std::int64_t kMinute = 60'000;

// The clock moves only when a test advances it, so an end time can be compared for exact equality
// instead of within a tolerance.
class CountdownTimers : public ServicesFixture {
  protected:
    CountdownTimers() { startEngine(); }

    CommanBridge& bridge() { return *CommanBridge::getInstance(); }
    std::int64_t now() const { return clock_->nowMs(); }
    static std::string text(std::int64_t ms) { return std::to_string(ms); }
};

// A timer change is one flush: a kill keeps both of its records or neither.
TEST_F(CountdownTimers, StartingTheRewardTimerSavesDurationAndEndInOneFlushAsDecimalText) {
    const std::int64_t start = now();
    bridge().startRewardAdTimer(nextRewardAdSeconds_value);
    // The global holds milliseconds despite its name. The expected 10,800,000 also pins
    // nextRewardAdSeconds_value at 3 hours.
    EXPECT_EQ(nextRewardAdSeconds, 10'800'000);
    EXPECT_EQ(nextRewardAdTime, start + 10'800'000);
    // The store lists changed keys in sorted order, so this text does not depend on which record
    // was written first. One element in the vector is what proves that one flush carried both.
    EXPECT_EQ(store_->flushes, (std::vector<std::string>{"nextRewardAdSeconds=10800000 + nextRewardAdTime=" +
                                                         text(start + 10'800'000)}));
    EXPECT_FALSE(store_->hasUnflushedWrites());
}

TEST_F(CountdownTimers, ReducingAnHourAfterTheStartLeavesOneHourFromNowAndTwoHoursOfDuration) {
    bridge().startRewardAdTimer(3);
    clock_->advanceMs(kHour);
    store_->clearFlushes();
    bridge().reduceRewardAdTimerHours(1);
    // Three hours minus the one that passed leaves two, and the reduction takes one more. The
    // duration falls from 3 to 2 hours only, because it does not count time that has already run.
    EXPECT_EQ(nextRewardAdTime, now() + kHour);
    EXPECT_EQ(nextRewardAdSeconds, 2 * kHour);
    EXPECT_EQ(store_->flushes,
              (std::vector<std::string>{"nextRewardAdSeconds=7200000 + nextRewardAdTime=" +
                                        text(now() + kHour)}));

    // Two more hours off put the end in the past; the caller tests it and stops the timer.
    bridge().reduceRewardAdTimerHours(2);
    // The duration reaches 2 - 2 = 0 hours, while the end lands at 1 - 2 = -1 hour from now. The
    // two values therefore part ways, and neither is cleared as a pair until the stop below.
    EXPECT_EQ(nextRewardAdSeconds, 0);
    EXPECT_LT(nextRewardAdTime - now(), 1);
    bridge().stopRewardAdTimer();
    EXPECT_EQ(store_->getString("nextRewardAdSeconds"), "0");
    EXPECT_EQ(store_->getString("nextRewardAdTime"), "0");
    EXPECT_EQ(nextRewardAdTime, 0);
}

TEST_F(CountdownTimers, ResumingTheRewardTimerRestartsTheWholeStoredDurationFromNow) {
    bridge().startRewardAdTimer(3);
    bridge().reduceRewardAdTimerHours(1);
    // The reduced timer has 2 hours to run, so 30 minutes would be left after these 90. Resuming
    // ignores that remainder and grants the full 2 hours again.
    clock_->advanceMs(90 * kMinute);
    store_->clearFlushes();
    bridge().resumeRewardAdTimer();
    EXPECT_EQ(nextRewardAdSeconds, 2 * kHour);
    EXPECT_EQ(nextRewardAdTime, now() + 2 * kHour);
    // The duration is missing from the text because the store lists only keys whose value changed
    // since the last flush. This line cannot tell whether it was written again.
    EXPECT_EQ(store_->flushes, (std::vector<std::string>{"nextRewardAdTime=" + text(now() + 2 * kHour)}));
}

TEST_F(CountdownTimers, PausingWithTwentyMinutesLeftKeepsTheEndAndAddingAnHourCountsFromThere) {
    bridge().startSpinTimer(nextSpinSeconds_value);
    EXPECT_TRUE(isSpinTimerStart);
    const std::int64_t end = now() + kHour;
    EXPECT_EQ(nextSpinTime, end);
    clock_->advanceMs(40 * kMinute);
    store_->clearFlushes();

    bridge().pauseSpinTimer();
    EXPECT_FALSE(isSpinTimerStart);
    // Pausing turns the duration into the time left: 60 - 40 = 20 minutes, or 1,200,000 ms.
    // Resuming and adding hours both build on this saved remainder.
    EXPECT_EQ(nextSpinSeconds, 20 * kMinute);
    EXPECT_EQ(nextSpinTime, end);
    // The end is written again, with the value it already had, in the same flush.
    EXPECT_EQ(store_->flushes, (std::vector<std::string>{"nextSpinSeconds=1200000"}));
    EXPECT_EQ(store_->getString("nextSpinTime"), text(end));

    clock_->advanceMs(5 * kMinute);  // the wheel is open; the paused countdown still approaches its end
    store_->clearFlushes();
    bridge().addSpinTimerHours(nextSpinSeconds_value);
    EXPECT_TRUE(isSpinTimerStart);
    // The untouched end is only 15 minutes away by now, but the sum starts from the 20 minutes
    // saved at the pause: 20 + 60 = 80 minutes, or 4,800,000 ms. The end is then set afresh from
    // the present moment.
    EXPECT_EQ(nextSpinSeconds, 80 * kMinute);
    EXPECT_EQ(nextSpinTime, now() + 80 * kMinute);
    EXPECT_EQ(store_->flushes,
              (std::vector<std::string>{"nextSpinSeconds=4800000 + nextSpinTime=" +
                                        text(now() + 80 * kMinute)}));
}

TEST_F(CountdownTimers, PausingASpinTimerThatIsNotCountingChangesAndWritesNothing) {
    bridge().startSpinTimer(1);
    bridge().pauseSpinTimer();
    const auto seconds = nextSpinSeconds;
    const auto end = nextSpinTime;
    clock_->advanceMs(10 * kMinute);
    store_->clearFlushes();
    // The first pause saved a full 60 minutes, since no time had passed. If this second one worked
    // out the remainder again from the unmoved end, it would save 50 and the player would lose or
    // gain time by repeated pauses.
    bridge().pauseSpinTimer();
    EXPECT_EQ(nextSpinSeconds, seconds);
    EXPECT_EQ(nextSpinTime, end);
    EXPECT_TRUE(store_->flushes.empty());
    // An empty flush list alone would miss a record that was written but left waiting for a later
    // flush.
    EXPECT_FALSE(store_->hasUnflushedWrites());
}

TEST_F(CountdownTimers, ResumeAndStopOfTheSpinTimer) {
    bridge().startSpinTimer(1);
    clock_->advanceMs(15 * kMinute);
    bridge().pauseSpinTimer();
    clock_->advanceMs(10 * kMinute);
    store_->clearFlushes();
    bridge().resumeSpinTimer();
    EXPECT_TRUE(isSpinTimerStart);
    // 60 - 15 = 45 minutes were saved at the pause. The 10 minutes spent paused do not count, so
    // the end moves to 45 minutes from now.
    EXPECT_EQ(nextSpinTime, now() + 45 * kMinute);
    EXPECT_EQ(store_->flushes, (std::vector<std::string>{"nextSpinTime=" + text(now() + 45 * kMinute)}));

    store_->clearFlushes();
    bridge().stopSpinTimer();
    EXPECT_FALSE(isSpinTimerStart);
    EXPECT_EQ(nextSpinSeconds, 0);
    EXPECT_EQ(nextSpinTime, 0);
    EXPECT_EQ(store_->flushes, (std::vector<std::string>{"nextSpinSeconds=0 + nextSpinTime=0"}));
}

TEST_F(CountdownTimers, TheTimersLeaveTheVideoChancesAndTheSpinSwitchAlone) {
    avalableNoOfChanceToViewVideo = 0;
    isSpinEnable = false;
    bridge().startRewardAdTimer(3);
    // Taking 5 hours off a 3 hour timer runs it past its end, so the overrun is covered as well as
    // the plain start and stop.
    bridge().reduceRewardAdTimerHours(5);
    bridge().stopRewardAdTimer();
    bridge().startSpinTimer(1);
    bridge().stopSpinTimer();
    EXPECT_EQ(avalableNoOfChanceToViewVideo, 0);
    EXPECT_FALSE(isSpinEnable);
    // Looking for the record itself, not its value, also catches a write that stores the value
    // already held.
    EXPECT_FALSE(store_->contains("avalableNoOfChanceToViewVideo"));
    EXPECT_FALSE(store_->contains("isSpinEnable"));
}

TEST(Conversions, HoursToMillisecondsWrapsAsA32BitProduct) {
    struct Case {
        int hours;
        std::int64_t ms;
    };
    // 596 hours is the last count that fits, 1,883,647 ms below INT32_MAX; 597 wraps to
    // -2,145,767,296. At the extremes, 2^31 times the even factor 3,600,000 is a multiple of 2^32,
    // so INT_MIN gives 0 and INT_MAX, one hour less than 2^31, gives -3,600,000.
    const Case cases[] = {
        {0, 0},
        {1, 3'600'000},
        {3, 10'800'000},
        {596, 2'145'600'000},
        {597, 2'149'200'000LL - 4'294'967'296LL},  // past INT32_MAX: wraps negative
        {1193, 4'294'800'000LL - 4'294'967'296LL},
        {-1, -3'600'000},
        {-596, -2'145'600'000},
        {INT_MAX, -3'600'000},
        {INT_MIN, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CommanBridge::getHoursToMilisecond(c.hours), c.ms) << c.hours << " hours";
    }
}

TEST(Conversions, CountdownTextsAreHoursMinutesAndSecondsOfAtLeastTwoDigits) {
    struct Case {
        std::int64_t ms;
        const char* text;
    };
    // Each part is cut toward zero and carries its own sign: -1,500 ms is -1 second, shown as
    // "-01", while -999 ms is no whole second and shows no sign. Padding counts digits, not the
    // minus, and hours are not folded into days, so 360,000,000 ms reads "100:00:00".
    const Case cases[] = {
        {0, "00:00:00"},          {999, "00:00:00"},         {59'999, "00:00:59"},
        {60'000, "00:01:00"},     {3'600'000, "01:00:00"},   {3'661'000, "01:01:01"},
        {10'800'000, "03:00:00"}, {10'799'999, "02:59:59"},  {360'000'000, "100:00:00"},
        {-1'500, "00:00:-01"},    {-999, "00:00:00"},        {-3'661'000, "-01:-01:-01"},
        // Past 2^31 ms (24.8 days), where a 32-bit long would wrap.
        {2'592'000'000LL, "720:00:00"}, {-2'592'001'000LL, "-720:00:-01"},
        {9'000'000'000'000LL, "2500000:00:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(CommanBridge::getSecondsToHoures(c.ms), c.text) << c.ms << " ms";
}

class DeviceServices : public ServicesFixture {
  protected:
    DeviceServices() { startEngine(); }
    CommanBridge& bridge() { return *CommanBridge::getInstance(); }
};

TEST_F(DeviceServices, VolumesGoDownAlwaysAndComeBackOnlyWithMusicOnAndAsTheSoundSwitchHasThem) {
    struct Case {
        bool musicOn, soundOn;
        float musicAfter, effectsAfter;
    };
    // With music off, volumeOn changes nothing, so the effects stay at 0.001 even when the sound
    // switch is on. With music on, the sound switch alone decides between 0.5 and 0.001.
    const Case cases[] = {{true, true, 0.6f, 0.5f},
                          {true, false, 0.6f, 0.001f},
                          {false, true, 0.0f, 0.001f},
                          {false, false, 0.0f, 0.001f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.musicOn ? "music on" : "music off") +
                     (c.soundOn ? ", sound on" : ", sound off"));
        isMusicOn = c.musicOn;
        isSoundOn = c.soundOn;
        // The rows share one audio player, so both levels are raised again before each; otherwise
        // a row could pass on what the one before it left behind.
        audio_->setMusicVolume(0.6f);  // what the home screen sets
        audio_->setEffectVolume(0.5f);
        bridge().volumeOff();
        EXPECT_FLOAT_EQ(audio_->musicVolume(), 0.0f);
        EXPECT_FLOAT_EQ(audio_->effectVolume(), 0.001f);
        bridge().volumeOn();
        EXPECT_FLOAT_EQ(audio_->musicVolume(), c.musicAfter);
        EXPECT_FLOAT_EQ(audio_->effectVolume(), c.effectsAfter);
    }
    EXPECT_EQ(audio_->stopAllCount(), 0) << "the switches never stop playback";
}

TEST_F(DeviceServices, TheNetworkCheckIsTrueOnlyWhenTheHostAnswersTrue) {
    EXPECT_TRUE(bridge().isInternetConnected());
    host_->answers[HostMethod::isConnected] = false;
    EXPECT_FALSE(bridge().isInternetConnected());
    // Without an entry the scripted host reports the method as not found, which the bridge treats
    // like an answer of false.
    host_->answers.erase(HostMethod::isConnected);
    EXPECT_FALSE(bridge().isInternetConnected());
    EXPECT_EQ(host_->calls, (std::vector<std::string>{"isConnected", "isConnected", "isConnected"}));
}

TEST_F(DeviceServices, MoreAppsOpensTheStorePageOnlyWhenConnected) {
    struct Case {
        const char* what;
        std::optional<bool> connected;  // nullopt: the host lacks isConnected
        bool opens;
    };
    const Case cases[] = {{"connected", true, true}, {"offline", false, false}, {"no such method", std::nullopt, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        host_->calls.clear();
        platform_->links.clear();
        if (c.connected) {
            host_->answers[HostMethod::isConnected] = *c.connected;
        } else {
            host_->answers.erase(HostMethod::isConnected);
        }
        bridge().showMoreApps();
        if (c.opens) {
            EXPECT_EQ(platform_->links, std::vector<std::string>{build_settings::storePageUrl});
            EXPECT_EQ(host_->calls, std::vector<std::string>{"isConnected"});
        } else {
            EXPECT_TRUE(platform_->links.empty());
            // The refusal is passed to the host as a message request after the failed check, and
            // no link is opened.
            EXPECT_EQ(host_->calls, (std::vector<std::string>{"isConnected", "showNetworkErrorMessage"}));
        }
    }
    EXPECT_NE(std::string(build_settings::storePageUrl).find(".invalid/"), std::string::npos)
        << "the default build points at nothing real";
}

TEST_F(DeviceServices, TheExitDialogAndTheNetworkMessageAreTheHostsAndMissingMethodsAreSkipped) {
    bridge().showExitDialog();
    bridge().showNetworkErrorMessage();
    host_->answers.clear();
    bridge().showExitDialog();
    // The scripted host records a call before it looks for an answer, so the second showExitPop
    // appears although the method is missing by then. The bridge raises no alert of its own in its
    // place.
    EXPECT_EQ(host_->calls, (std::vector<std::string>{"showExitPop", "showNetworkErrorMessage", "showExitPop"}));
    EXPECT_TRUE(platform_->alerts.empty());
}

TEST_F(DeviceServices, WithoutAHostEveryMethodIsMissing) {
    // The fixture gave the scripted host away through a unique_ptr, so host_ must not be read from
    // here on. hostBridge() still returns an object that can be called.
    setHostBridge(nullptr);
    for (auto method : {HostMethod::isConnected, HostMethod::showNetworkErrorMessage, HostMethod::showExitPop,
                        HostMethod::showApplovinRewardAd, HostMethod::showStartAppRewardAd}) {
        EXPECT_FALSE(hostBridge().call(method).found) << hostMethodName(method);
        EXPECT_FALSE(callHost(method));
    }
    EXPECT_FALSE(bridge().isInternetConnected());
    bridge().showMoreApps();
    EXPECT_TRUE(platform_->links.empty());
}

TEST_F(DeviceServices, TheSplashsTwoSetUpStepsInitialiseThenRegisterAndPreload) {
    bridge().initialiseAdPlugins();
    EXPECT_EQ(plugin_->calls, (std::vector<std::string>{"admob.initialise", "unity.initialise"}));
    plugin_->calls.clear();
    bridge().registerAdListeners();
    // Both listeners are in place before the preload is asked for, so a callback from it has a
    // receiver. Only AdMob is preloaded.
    EXPECT_EQ(plugin_->calls, (std::vector<std::string>{"admob.listener", "unity.listener", "admob.preload rewarded"}));
    // existing() looks the mediator up without creating it, which shows that both plug-ins report
    // to the same instance.
    EXPECT_EQ(plugin_->adMobListener, AdNetwork::existing());
    EXPECT_EQ(plugin_->unityListener, AdNetwork::existing());
}

TEST_F(DeviceServices, TheHostsNativeMethodsReachTheBridgeAndTheMediator) {
    // Needed because volumeOn leaves the sound down while music is off. The effects' 0.5 further
    // down rests on the load value of isSoundOn, which this test does not set.
    isMusicOn = true;
    native_methods::volumeOff();
    EXPECT_FLOAT_EQ(audio_->musicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(audio_->effectVolume(), 0.001f);
    native_methods::volumeOn();
    // No test step set 0.6 before: volumeOn applies a fixed level and does not restore a
    // remembered one.
    EXPECT_FLOAT_EQ(audio_->musicVolume(), 0.6f);
    EXPECT_FLOAT_EQ(audio_->effectVolume(), 0.5f);

    auto& network = mediator();
    network.rewardAdStatus = 0;
    native_methods::rewardAdSuccessCallback();
    EXPECT_EQ(network.rewardAdStatus, 1);
    native_methods::saveShareCallback();
    EXPECT_EQ(network.rewardAdStatus, 1);

    const std::string key = native_methods::initScaleVal();
    EXPECT_EQ(key, build_settings::appLovinSdkKey);
    EXPECT_EQ(key.size(), 86u);
    EXPECT_EQ(key.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_"),
              std::string::npos);
    EXPECT_EQ(native_methods::initStartApp(), build_settings::startAppId);
    // The sink has collected lines since the fixture was built, so engine start and mediator
    // creation are searched too, not just the call that returned the key.
    for (const auto& line : logLines) EXPECT_EQ(line.find(key), std::string::npos) << "the key was logged: " << line;
}

}  // namespace
}  // namespace services_test
