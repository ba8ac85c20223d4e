// The rewarded-video walk: each network of the reward order tried once, in order, until one shows a
// video; the outcome in rewardAdStatus; the sound around plug-in videos.
#include <pthread.h>

#include <string>
#include <vector>

#include "services/native_methods.h"
#include "services_fixture.h"

namespace services_test {
namespace {

using Calls = std::vector<std::string>;
// Raised when a request runs out of entries. A video closed early, or a host failure outside a
// request, must not raise it.
const engine::RecordingPlatform::Alert kNoAds{"No Ads To Display", "Please Try After Sometime"};

class RewardMediation : public ServicesFixture {
  protected:
    // The engine comes first because creating the mediator restores saved state and sends a
    // configuration request, which stays pending until a test runs a frame. Registering the
    // listeners fills the plug-in's two listener pointers, through which the tests play the
    // networks' callbacks. The recorded calls are then cleared so each test sees only its own.
    RewardMediation() {
        startEngine();
        // Sound returns after a video only while music is on, so the tests that expect 0.6 and 0.5
        // afterwards depend on this.
        isMusicOn = true;
        network_ = &mediator();
        network_->initialisePlugins();
        network_->registerListeners();
        plugin_->calls.clear();
        host_->calls.clear();
    }

    // The walk runs inside this call: on return the status is 0 if a video is showing or 2 if the
    // order ran out. The order is a global, so a later direct showRewardAd() uses it again.
    void requestWith(std::vector<std::string> order) {
        rewardAdSequence = std::move(order);
        network_->showRewardAd();
    }

    // Exactly one alert must exist, so a repeated one fails as well; testing the size first also
    // keeps alerts[0] from being read when the list is empty.
    bool alerted() const {
        return platform_->alerts.size() == 1 && platform_->alerts[0].title == kNoAds.title &&
               platform_->alerts[0].message == kNoAds.message;
    }

    AdNetwork* network_ = nullptr;
};

TEST_F(RewardMediation, AnUnreadyUnityHandsOverToAnAvailableAdMob) {
    plugin_->adMobAvailable = true;
    audio_->setMusicVolume(0.6f);  // what the home screen sets
    requestWith({"UNITY", "ADMOB"});
    EXPECT_EQ(plugin_->calls, (Calls{"unity.ready rewardedVideo", "admob.available rewarded", "admob.show rewarded"}));
    // The index names the next entry to try, not the one showing: AdMob sits at position 1, so it
    // reads 2 while its video plays.
    EXPECT_EQ(network_->rewardAdIndex, 2u);
    EXPECT_EQ(network_->rewardAdStatus, 0) << "a video is on screen";
    EXPECT_FLOAT_EQ(audio_->musicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(audio_->effectVolume(), 0.001f);
    EXPECT_TRUE(platform_->alerts.empty());

    // The plug-in's reward, then both dismisses of the same closing.
    plugin_->calls.clear();
    // The reward alone settles the request and brings the sound back; neither waits for the
    // dismisses that follow.
    plugin_->adMobListener->onAdMobReward("rewarded");
    EXPECT_EQ(network_->rewardAdStatus, 1);
    EXPECT_FLOAT_EQ(audio_->musicVolume(), 0.6f) << "the one loudness of music that is on";
    EXPECT_FLOAT_EQ(audio_->effectVolume(), 0.5f) << "as the sound switch has it";
    plugin_->adMobListener->onAdMobWillDismiss("rewarded");
    plugin_->adMobListener->onAdMobDidDismiss("rewarded");
    EXPECT_EQ(network_->rewardAdStatus, 1) << "a dismiss after the reward changes nothing";
    // The three callbacks of a rewarded video lead to one preload, whereas a video closed without
    // a reward asks for one at each of its two dismisses.
    EXPECT_EQ(plugin_->calls, Calls{"admob.preload rewarded"});
    EXPECT_TRUE(platform_->alerts.empty());
}

TEST_F(RewardMediation, AnAdMobVideoClosedEarlyFailsQuietlyAndTheNextRequestStartsAtTheTop) {
    plugin_->adMobAvailable = true;
    requestWith({"UNITY", "ADMOB", "APPLOVIN"});
    // Everything after this plays AdMob callbacks, which mean nothing unless AdMob is the network
    // on screen, so the test stops here if it is not.
    ASSERT_EQ(network_->rewardAdIndex, 2u);
    plugin_->calls.clear();

    plugin_->adMobListener->onAdMobWillDismiss("rewarded");
    // The first dismiss already decides the failure. The second finds status 2 and leaves it,
    // adding only another preload.
    EXPECT_EQ(network_->rewardAdStatus, 2);
    plugin_->adMobListener->onAdMobDidDismiss("rewarded");
    EXPECT_EQ(network_->rewardAdStatus, 2);
    EXPECT_EQ(plugin_->calls, (Calls{"admob.preload rewarded", "admob.preload rewarded"}));
    EXPECT_TRUE(platform_->alerts.empty()) << "no alert";
    // APPLOVIN still stands at index 2, but a video that was shown and closed ends the request.
    // Only a network that shows nothing, or a failure reported by the host, moves on to the next
    // entry.
    EXPECT_TRUE(host_->calls.empty()) << "no next network";
    EXPECT_FLOAT_EQ(audio_->musicVolume(), 0.6f) << "the video is gone: the sound comes back";
    EXPECT_FLOAT_EQ(audio_->effectVolume(), 0.5f);

    plugin_->calls.clear();
    plugin_->unityReady = true;
    // The index was left at 2, yet Unity at position 0 is asked first: a new request resets the
    // index and then counts to 1.
    network_->showRewardAd();
    EXPECT_EQ(plugin_->calls, (Calls{"unity.ready rewardedVideo", "unity.show rewardedVideo"}));
    EXPECT_EQ(network_->rewardAdIndex, 1u);
    EXPECT_EQ(network_->rewardAdStatus, 0);
}

TEST_F(RewardMediation, UnityGrantsTheRewardWhateverTheFinishState) {
    // The finish state is not consulted: a skipped or failed Unity video sets status 1 just as a
    // completed one does. Code that starts to tell them apart will fail here.
    for (auto state : {UnityFinishState::Completed, UnityFinishState::Skipped, UnityFinishState::Error}) {
        SCOPED_TRACE(static_cast<int>(state));
        plugin_->unityReady = true;
        requestWith({"UNITY"});
        EXPECT_EQ(network_->rewardAdStatus, 0);
        EXPECT_FLOAT_EQ(audio_->musicVolume(), 0.0f);
        plugin_->unityListener->onUnityFinish("rewardedVideo", state);
        EXPECT_EQ(network_->rewardAdStatus, 1);
        EXPECT_FLOAT_EQ(audio_->musicVolume(), 0.6f);
        network_->rewardAdStatus = -1;  // the screen acted
    }
    EXPECT_TRUE(platform_->alerts.empty());
}

TEST_F(RewardMediation, CallbacksForOtherPlacementsAreIgnoredExceptAdMobsReward) {
    plugin_->adMobAvailable = true;
    requestWith({"ADMOB"});
    plugin_->adMobListener->onAdMobWillDismiss("interstitial");
    plugin_->unityListener->onUnityFinish("video", UnityFinishState::Completed);
    EXPECT_EQ(network_->rewardAdStatus, 0);
    // The dismiss and finish callbacks compare the placement before acting; this one does not, so
    // a reward from AdMob under any name settles the request.
    plugin_->adMobListener->onAdMobReward("any placement");
    EXPECT_EQ(network_->rewardAdStatus, 1);
}

TEST_F(RewardMediation, AnEmptyOrderFailsAtOnceWithTheAlert) {
    audio_->setMusicVolume(0.6f);
    requestWith({});
    EXPECT_EQ(network_->rewardAdStatus, 2);
    EXPECT_TRUE(alerted());
    EXPECT_TRUE(plugin_->calls.empty());
    EXPECT_TRUE(host_->calls.empty());
    // No video was shown, so the music is still at the level set before the request.
    EXPECT_FLOAT_EQ(audio_->musicVolume(), 0.6f);
}

TEST_F(RewardMediation, WhenNoNetworkCanShowEachIsTriedOnceInOrderThenTheAlert) {
    host_->answers.erase(HostMethod::showStartAppRewardAd);  // missing counts as false
    requestWith({"ADMOB", "UNITY", "APPLOVIN", "STARTAPP"});
    // An AdMob without a video is asked to preload one before the walk moves on, which helps a
    // later request, not this one. Plug-in and host calls are kept in separate lists, so these two
    // checks prove the order within each list but not between them.
    EXPECT_EQ(plugin_->calls,
              (Calls{"admob.available rewarded", "admob.preload rewarded", "unity.ready rewardedVideo"}));
    EXPECT_EQ(host_->calls, (Calls{"showApplovinRewardAd", "showStartAppRewardAd"}));
    EXPECT_EQ(network_->rewardAdIndex, 4u);
    EXPECT_EQ(network_->rewardAdStatus, 2);
    EXPECT_TRUE(alerted());
}

TEST_F(RewardMediation, NamesThatNoNetworkAnswersToAreSkipped) {
    plugin_->unityReady = true;
    // Names are matched exactly, case included, so "admob" is not ADMOB. Skipped entries still
    // advance the index, which is why it reads 3 below, and each leaves one log line.
    requestWith({"admob", "ad_name Not Set", "UNITY"});
    EXPECT_EQ(plugin_->calls, (Calls{"unity.ready rewardedVideo", "unity.show rewardedVideo"}));
    EXPECT_EQ(network_->rewardAdIndex, 3u);
    EXPECT_EQ(network_->rewardAdStatus, 0);
    EXPECT_EQ(logged("reward order entry").size(), 2u);

    // Only unknown names left: the request ends like any other without a video.
    requestWith({"Unity", ""});
    EXPECT_EQ(network_->rewardAdStatus, 2);
    EXPECT_TRUE(alerted());
}

// One row pairs a name in the reward order with the host method it leads to. In the rows below,
// shows is true only where the host answers true; false and a missing method both send the walk
// on.
struct HostNetworkCase {
    const char* name;
    const char* entry;
    HostMethod method;
    std::optional<bool> answer;  // nullopt: the host lacks the method
    bool shows;
};

// Test names carry the case; the printed parameter only needs its name.
inline void PrintTo(const HostNetworkCase& c, std::ostream* out) { *out << c.name; }

// RewardMediation already derives from the test base class, so only the parameter interface is
// added; TestWithParam would bring in a second copy of that base.
class HostNetworks : public RewardMediation, public ::testing::WithParamInterface<HostNetworkCase> {};

TEST_P(HostNetworks, AHostVideoWaitsForTheHostOtherwiseTheNextEntryIsTried) {
    const auto& c = GetParam();
    if (c.answer) {
        host_->answers[c.method] = *c.answer;
    } else {
        host_->answers.erase(c.method);
    }
    // With Unity ready as the second entry, the request ends with a video on screen in every row
    // and status 0 proves nothing about which one. The index tells them apart: 1 for the host's
    // video, 2 for Unity's.
    plugin_->unityReady = true;
    const float musicBefore = audio_->musicVolume();
    requestWith({c.entry, "UNITY"});
    EXPECT_EQ(host_->calls, Calls{hostMethodName(c.method)});
    EXPECT_EQ(network_->rewardAdStatus, 0);
    EXPECT_TRUE(platform_->alerts.empty());
    if (!c.shows) {
        EXPECT_EQ(network_->rewardAdIndex, 2u);
        EXPECT_EQ(plugin_->calls, (Calls{"unity.ready rewardedVideo", "unity.show rewardedVideo"}));
        return;
    }
    EXPECT_EQ(network_->rewardAdIndex, 1u);
    EXPECT_TRUE(plugin_->calls.empty());
    EXPECT_FLOAT_EQ(audio_->musicVolume(), musicBefore) << "the host turns its own videos' sound down";
    native_methods::rewardAdSuccessCallback();
    EXPECT_EQ(network_->rewardAdStatus, 1);
}

// Two networks times three answers: true, false and no such method. The names use underscores
// because the test framework accepts only letters, digits and underscores in them.
INSTANTIATE_TEST_SUITE_P(
    Answers, HostNetworks,
    ::testing::Values(HostNetworkCase{"applovin_shows", "APPLOVIN", HostMethod::showApplovinRewardAd, true, true},
                      HostNetworkCase{"applovin_has_none", "APPLOVIN", HostMethod::showApplovinRewardAd, false, false},
                      HostNetworkCase{"applovin_missing", "APPLOVIN", HostMethod::showApplovinRewardAd, std::nullopt,
                                      false},
                      HostNetworkCase{"startapp_shows", "STARTAPP", HostMethod::showStartAppRewardAd, true, true},
                      HostNetworkCase{"startapp_has_none", "STARTAPP", HostMethod::showStartAppRewardAd, false, false},
                      HostNetworkCase{"startapp_missing", "STARTAPP", HostMethod::showStartAppRewardAd, std::nullopt,
                                      false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(RewardMediation, AHostVideoThatFailsSendsTheRequestOnToTheNextEntry) {
    host_->answers[HostMethod::showApplovinRewardAd] = true;
    requestWith({"APPLOVIN", "ADMOB", "STARTAPP"});
    EXPECT_EQ(network_->rewardAdIndex, 1u);
    // The failure resumes the walk at index 1 and does not restart it, so AppLovin is called once
    // in all. AdMob has no video and StartApp answers false, which exhausts the order.
    native_methods::rewardAdFailedCallback();
    EXPECT_EQ(plugin_->calls, (Calls{"admob.available rewarded", "admob.preload rewarded"}));
    EXPECT_EQ(host_->calls, (Calls{"showApplovinRewardAd", "showStartAppRewardAd"}));
    EXPECT_EQ(network_->rewardAdStatus, 2);
    EXPECT_TRUE(alerted());
}

TEST_F(RewardMediation, AHostFailureWithNoVideoSoughtIsIgnoredWithOneLogLine) {
    struct Case {
        const char* name;
        int status;  // the status the last request left
    };
    // Status 0 is the one value that means a video is being sought, so these three are the states
    // in which a failure must be dropped.
    const Case cases[] = {{"never asked", -1}, {"reward earned", 1}, {"request failed", 2}};
    host_->answers[HostMethod::showApplovinRewardAd] = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The order and index are set so that a walk started by mistake would be seen at once: it
        // would ask AdMob and then show an AppLovin video.
        rewardAdSequence = {"ADMOB", "APPLOVIN"};
        network_->rewardAdStatus = c.status;
        network_->rewardAdIndex = 0;
        logLines.clear();
        native_methods::rewardAdFailedCallback();
        EXPECT_TRUE(plugin_->calls.empty());
        EXPECT_TRUE(host_->calls.empty());
        EXPECT_TRUE(platform_->alerts.empty()) << "no alert for a video nobody asked for";
        EXPECT_EQ(network_->rewardAdStatus, c.status);
        EXPECT_EQ(network_->rewardAdIndex, 0u);
        const std::vector<std::string> ignored = {
            "rewardAdFailedCallback: no rewarded video is being sought; ignored"};
        EXPECT_EQ(logLines, ignored);
    }
}

TEST_F(RewardMediation, AHostFailureBeforeTheMediatorExistsIsIgnoredAndCreatesNothing) {
    frame();  // the first mediator's configuration request is answered
    AdNetwork::destroyInstance();
    // The callback has to look for an existing mediator instead of asking for the instance, which
    // would create one and send a new configuration request. network_ points at the destroyed
    // mediator from here on and is not used.
    native_methods::rewardAdFailedCallback();
    EXPECT_EQ(AdNetwork::existing(), nullptr);
    EXPECT_EQ(http_->pendingCount(), 0u) << "no configuration request";
    EXPECT_EQ(logged("rewardAdFailedCallback:").size(), 1u);
}

// The walk on a thread with the stack of an Android thread (1 MiB): an order far longer than any
// saved or received one still walks to its end without growing the stack per entry.
TEST_F(RewardMediation, ALongOrderIsWalkedWithoutGrowingTheStack) {
    rewardAdSequence.assign(50'000, "UNITY");  // Unity Ads never ready
    pthread_attr_t attributes;
    ASSERT_EQ(pthread_attr_init(&attributes), 0);
    // 1,048,576 bytes over 50,000 entries is about 21 bytes each, less than a nested call takes,
    // so a walk that called itself for every entry would overflow this stack.
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, 1 << 20), 0);
    pthread_t walker;
    // Without captures the lambda converts to the plain function pointer that pthread_create
    // takes, so the mediator travels through the void* argument.
    auto walk = [](void* network) -> void* {
        static_cast<AdNetwork*>(network)->showRewardAd();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&walker, &attributes, walk, network_), 0);
    // The results are read only after the join, so this thread never touches the mediator or the
    // recorders while the walker is using them.
    pthread_join(walker, nullptr);
    pthread_attr_destroy(&attributes);
    EXPECT_EQ(network_->rewardAdIndex, 50'000u);
    EXPECT_EQ(network_->rewardAdStatus, 2);
    EXPECT_EQ(plugin_->calls.size(), 50'000u);
    EXPECT_TRUE(alerted());
}

TEST_F(RewardMediation, AConfigurationThatLandsDuringARequestIsUsedFromTheNextStep) {
    // The mediator sent its request when the fixture was built, but the fake client answers during
    // a frame, so a responder set now still supplies the reply.
    http_->responder = [](const engine::HttpRequest&) {
        return httpReply(200, R"({"ads": {"rewardedAdSequence": [{"ad_name": "UNITY"}, {"ad_name": "STARTAPP"}]}})");
    };
    host_->answers[HostMethod::showApplovinRewardAd] = true;
    requestWith({"APPLOVIN", "ADMOB"});
    ASSERT_EQ(network_->rewardAdIndex, 1u);

    frame();  // the reply arrives while the AppLovin video is on screen
    ASSERT_EQ(rewardAdSequence, (std::vector<std::string>{"UNITY", "STARTAPP"}));
    host_->answers[HostMethod::showStartAppRewardAd] = true;
    // The index stays at 1 while the order under it is replaced, so the walk goes on with
    // STARTAPP. UNITY, at position 0 of the new order, is passed over in this request and gets its
    // turn in the next.
    native_methods::rewardAdFailedCallback();
    // Entry 2 of the new order, not AdMob from the old one.
    EXPECT_TRUE(plugin_->calls.empty());
    EXPECT_EQ(host_->calls, (Calls{"showApplovinRewardAd", "showStartAppRewardAd"}));
    EXPECT_EQ(network_->rewardAdIndex, 2u);
    EXPECT_EQ(network_->rewardAdStatus, 0);
}

TEST_F(RewardMediation, WithMusicOffAVideoStillTurnsTheSoundDownAndItStaysDown) {
    isMusicOn = false;
    audio_->setMusicVolume(0.0f);
    audio_->setEffectVolume(0.5f);  // sound effects on
    plugin_->adMobAvailable = true;
    requestWith({"ADMOB"});
    EXPECT_FLOAT_EQ(audio_->effectVolume(), 0.001f);
    plugin_->adMobListener->onAdMobReward("rewarded");
    EXPECT_EQ(network_->rewardAdStatus, 1);
    EXPECT_FLOAT_EQ(audio_->musicVolume(), 0.0f);
    // The turn-down does not depend on the music switch but the return does, so with music off the
    // effects stay at 0.001 after the reward and do not go back to 0.5.
    EXPECT_FLOAT_EQ(audio_->effectVolume(), 0.001f);
}

TEST_F(RewardMediation, TheDumpShowsStatusIndexOrdersAndCounter) {
    plugin_->unityReady = true;
    requestWith({"ADMOB", "UNITY"});
    engine::Json out = engine::Json::object();
    network_->dumpState(out);
    EXPECT_EQ(out["rewardAdStatus"], 0);
    EXPECT_EQ(out["rewardAdIndex"], 2);
    EXPECT_EQ(out["rewardAdSequence"], (std::vector<std::string>{"ADMOB", "UNITY"}));
    // This test sets neither the banner order nor the counter. With an empty store and no frame
    // run to deliver a configuration, both show their starting values.
    EXPECT_EQ(out["bannerAdSequence"], (std::vector<std::string>{"ADMOB", "APPLOVIN"}));
    EXPECT_EQ(out["AD_SHOW_COUNTER"], 35);
}

}  // namespace
}  // namespace services_test
