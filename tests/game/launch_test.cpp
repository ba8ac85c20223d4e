// Launch: the screen geometry for the devices the game is laid out for, the first-run defaults, the
// restore of counters and timers, the sound switches and the background and foreground hooks.
#include <map>
#include <string>
#include <vector>

#include "common/saved_keys.h"
#include "engine/log.h"
#include "game_fixture.h"

namespace {

// One row of expected geometry. `pixels` is the frame the game is launched with, and `visible` is
// the resulting area in design units. `layerX` and `layerY` are the margins that centre the
// 1136x640 design area. `longDevice` is compared exactly, and a value above 0 also selects the
// enlarged table.
struct Device {
    const char* name;
    engine::Size pixels;
    engine::Size visible;
    float layerX, layerY, backgroundScale, longDevice;
};

class LaunchGeometry : public GameFixture, public ::testing::WithParamInterface<Device> {};

TEST_P(LaunchGeometry, CentresTheDesignAreaInTheVisibleArea) {
    const auto& d = GetParam();
    launch({{"Fist_time_User", "true"}}, d.pixels);
    EXPECT_EQ(CurscreenSize, d.pixels);
    // The visible size is compared with a tolerance because a row may hold a rounded value:
    // 1920x1080 gives 1137.777..., which the table writes as 1137.78.
    EXPECT_NEAR(ViewResolutionSize.width, d.visible.width, 0.05);
    EXPECT_NEAR(ViewResolutionSize.height, d.visible.height, 0.05);
    EXPECT_NEAR(GameLayerPositionX, d.layerX, 0.01);
    EXPECT_NEAR(GameLayerPositionY, d.layerY, 0.01);
    EXPECT_NEAR(BackgroundScale, d.backgroundScale, 1e-4);
    EXPECT_EQ(LongdeviceScaleYDiff, d.longDevice);
    // The design size stays 1136x640 on each device; only the visible area around it grows.
    EXPECT_EQ(screenSize, (engine::Size{1136, 640}));
    EXPECT_EQ(Check_Pos_Y, 1.0f);
    // The engine's visible area agrees with the game's.
    EXPECT_NEAR(engine_->view().visibleSize().width, d.visible.width, 0.05);
    EXPECT_NEAR(engine_->view().visibleSize().height, d.visible.height, 0.05);
    EXPECT_NEAR(engine_->director().animationInterval(), 1.0 / 60.0, 1e-9);
    // The table sits on the centred design area and is enlarged on long devices.
    auto* t = table();
    ASSERT_NE(t, nullptr);
    EXPECT_NEAR(t->position().x, d.layerX, 0.01);
    EXPECT_NEAR(t->position().y, d.layerY, 0.01);
    // Of the rows below only phone_2_1, with 35, expects the 1.05 scale; the others have 0 and
    // keep 1.0.
    EXPECT_FLOAT_EQ(t->scale(), d.longDevice > 0 ? 1.05f : 1.0f);
}

// The tighter axis sets the scale and the other axis gains the margin. For 2160x1080 the height
// fits at 1080 / 640 = 1.6875, so the width is 2160 / 1.6875 = 1280, the margin is (1280 - 1136) /
// 2 = 72 and the background grows by 1280 / 1136. For 2048x1536 the width fits instead: the height
// becomes 852, the margin is (852 - 640) / 2 = 106 and the background grows by 852 / 640.
INSTANTIATE_TEST_SUITE_P(
    Devices, LaunchGeometry,
    ::testing::Values(Device{"tablet_4_3", {2048, 1536}, {1136, 852}, 0, 106, 852.0f / 640, 0},
                      Device{"phone_2_1", {2160, 1080}, {1280, 640}, 72, 0, 1280.0f / 1136, 35},
                      Device{"phone_16_9", {1920, 1080}, {1137.78f, 640}, 0.889f, 0, 1137.78f / 1136, 0},
                      Device{"design", {1136, 640}, {1136, 640}, 0, 0, 1, 0}),
    [](const auto& p) { return std::string(p.param.name); });

class Launch : public GameFixture {};

// Launches on an empty store and checks each default twice, in the store and in the global the
// game works with, since either could be set without the other.
TEST_F(Launch, AFreshInstallWritesTheFirstRunDefaults) {
    launch({});
    const auto& store = *store_;
    EXPECT_TRUE(store.getBool("isGameLaunchFirstTime"));
    EXPECT_TRUE(store.getBool("isMusicOn"));
    EXPECT_TRUE(store.getBool("isSoundOn"));
    EXPECT_EQ(store.getInt("Power_Total"), 10);
    EXPECT_EQ(store.getInt("Chips_Total"), 100);
    EXPECT_EQ(store.getInt("avalableNoOfChanceToViewVideo"), 7);
    EXPECT_EQ(store.getInt("avalableNoOfChanceToViewVideoForSpin"), 7);
    EXPECT_TRUE(store.getBool("isSpinEnable"));
    EXPECT_EQ(Chips_Total, 100);
    EXPECT_EQ(Power_Total, 10);
    EXPECT_EQ(avalableNoOfChanceToViewVideo, 7);
    EXPECT_EQ(avalableNoOfChanceToViewVideoForSpin, 7);
    EXPECT_TRUE(isSpinEnable);
    EXPECT_TRUE(isMusicOn);
    EXPECT_TRUE(isSoundOn);
    EXPECT_FLOAT_EQ(audio_->musicVolume(), 0.6f);
    EXPECT_FLOAT_EQ(audio_->effectVolume(), 0.5f);
    // Eight is the number of stored defaults checked above. The bound is a minimum, so further
    // writes at launch do not break the test.
    EXPECT_GE(store_->flushCount(), 8) << "every write is flushed at once";
}

// A saved `isGameLaunchFirstTime` of true means the defaults have already been written, so the
// saved values must win. The spin end lies 600,000 ms after the manual clock's start, so the timer
// is still running and `isSpinEnable` has to stay false.
TEST_F(Launch, ALaterLaunchRestoresTheSavedValuesWithoutRewritingThem) {
    launch({{"isGameLaunchFirstTime", "true"},
            {"Fist_time_User", "true"},
            {"Chips_Total", "345"},
            {"Power_Total", "2"},
            {"isMusicOn", "false"},
            {"isSoundOn", "true"},
            {"isSpinEnable", "false"},
            {"nextSpinSeconds", "3600000"},
            {"nextSpinTime", "1700000600000"},
            {"avalableNoOfChanceToViewVideo", "3"}});
    EXPECT_EQ(Chips_Total, 345);
    EXPECT_EQ(Power_Total, 2);
    EXPECT_FALSE(isMusicOn);
    EXPECT_FALSE(isSpinEnable);
    EXPECT_EQ(avalableNoOfChanceToViewVideo, 3);
    EXPECT_EQ(store_->getInt("Chips_Total"), 345);
    // Music and effects are switched separately: music saved as off gives volume 0, while the
    // effects keep their normal 0.5.
    EXPECT_FLOAT_EQ(audio_->musicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(audio_->effectVolume(), 0.5f);
}

TEST_F(Launch, LosingTheFirstRunFlagRewritesEveryDefaultBalancesIncluded) {
    // Only `isGameLaunchFirstTime` is absent here. That alone makes the launch count as a first
    // run, so 999 chips become 100 and 0 power becomes 10, even though `Fist_time_User` is saved.
    launch({{"Chips_Total", "999"}, {"Power_Total", "0"}, {"Fist_time_User", "true"}});
    EXPECT_EQ(Chips_Total, 100);
    EXPECT_EQ(Power_Total, 10);
}

// `chances` and `spinEnabled` are the texts saved before launch. The `Ended` flags choose whether
// a saved end time has passed, and the `Stopped` flags say whether the launch is expected to clear
// that timer. They differ when a timer has ended but nothing was waiting for it.
struct TimerCase {
    const char* name;
    std::string chances;
    std::string spinEnabled;
    bool rewardEnded, spinEnded;
    bool rewardStopped, spinStopped;
};

class TimerRestore : public GameFixture, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(TimerRestore, StopsOnlyTheTimersThatEndedWhileClosed) {
    const auto& c = GetParam();
    std::vector<std::string> lines;
    // The sink writes into the local `lines` by reference, so it must be removed before this test
    // returns; otherwise a later log line would reach a destroyed vector.
    engine::setLogSink([&](std::string_view line) { lines.emplace_back(line); });
    // The manual clock starts at 1,700,000,000,000 ms.
    const std::int64_t now = 1'700'000'000'000;
    const std::string rewardEnd = std::to_string(c.rewardEnded ? now - 1000 : now + 3'600'000);
    // An ended spin timer is given exactly the clock's starting time, not an earlier one, so this
    // also pins the boundary: an end equal to the start counts as over.
    const std::string spinEnd = std::to_string(c.spinEnded ? now : now + 60'000);
    launch({{"isGameLaunchFirstTime", "true"},
            {"Fist_time_User", "true"},
            {"avalableNoOfChanceToViewVideo", c.chances},
            {"isSpinEnable", c.spinEnabled},
            {"nextRewardAdSeconds", "10800000"},
            {"nextRewardAdTime", rewardEnd},
            {"nextSpinSeconds", "3600000"},
            {"nextSpinTime", spinEnd}});
    engine::setLogSink({});

    // A stopped timer is saved as "0", while one left alone keeps its text unchanged. Stopping the
    // reward timer also refills the chances to 7, and the log line is expected in just those
    // cases.
    EXPECT_EQ(store_->getString("nextRewardAdTime"), c.rewardStopped ? "0" : rewardEnd);
    EXPECT_EQ(nextRewardAdTime, c.rewardStopped ? 0 : std::stoll(rewardEnd));
    EXPECT_EQ(avalableNoOfChanceToViewVideo, c.rewardStopped ? 7 : std::stoi(c.chances));
    const bool logged = std::find(lines.begin(), lines.end(), "Video Chance : 7") != lines.end();
    EXPECT_EQ(logged, c.rewardStopped);

    EXPECT_EQ(store_->getString("nextSpinTime"), c.spinStopped ? "0" : spinEnd);
    EXPECT_EQ(nextSpinSeconds, c.spinStopped ? 0 : 3'600'000);
    // The spin is free either because the ended timer released it or because it was saved as free
    // already. In the second case the old end time stays in the store.
    EXPECT_EQ(isSpinEnable, c.spinStopped || c.spinEnabled == "true");
    // A spin timer that still counts is marked as running.
    EXPECT_EQ(isSpinTimerStart, c.spinEnabled == "false" && !c.spinStopped);
}

// An end time in the past is not enough to stop a timer. With 2 chances left the reward timer is
// kept, and with the spin already enabled the spin timer is kept; each is cleared only where the
// chances are 0 or the spin is disabled.
INSTANTIATE_TEST_SUITE_P(
    Timers, TimerRestore,
    ::testing::Values(TimerCase{"both_ended", "0", "false", true, true, true, true},
                      TimerCase{"chances_left", "2", "false", true, true, false, true},
                      TimerCase{"spin_already_enabled", "0", "true", true, true, true, false},
                      TimerCase{"still_running", "0", "false", false, false, false, false}),
    [](const auto& p) { return std::string(p.param.name); });

// The chances are saved as 7 on purpose: with 0 chances and no usable reward timer the launch
// would start a new one, and `nextRewardAdTime` would not be 0.
TEST_F(Launch, MalformedTimerRecordsReadAsStoppedTimers) {
    launch({{"isGameLaunchFirstTime", "true"},
            {"Fist_time_User", "true"},
            {"avalableNoOfChanceToViewVideo", "7"},
            {"nextRewardAdSeconds", "soon"},
            {"nextRewardAdTime", ""},
            {"nextSpinSeconds", "-"},
            {"nextSpinTime", "12x"}});
    EXPECT_EQ(nextRewardAdSeconds, 0);
    EXPECT_EQ(nextRewardAdTime, 0);
    EXPECT_EQ(nextSpinSeconds, 0);
    EXPECT_EQ(nextSpinTime, 0);
    EXPECT_FALSE(isSpinTimerStart);
}

// A number followed by anything else is malformed too, not the number it starts with.
TEST_F(Launch, ATimerRecordWithTrailingCharactersReadsAsZero) {
    // The manual clock starts at 1,700,000,000,000 ms: this end is a minute ahead.
    launch({{"isGameLaunchFirstTime", "true"},
            {"Fist_time_User", "true"},
            {"isSpinEnable", "false"},
            {"nextSpinSeconds", "3600000"},
            {"nextSpinTime", "1700000060000x"}});
    // Reading just the leading digits would give an end 60,000 ms ahead and a running timer, so
    // both checks would fail.
    EXPECT_EQ(nextSpinTime, 0);
    EXPECT_FALSE(isSpinTimerStart);
}

// A store that no rule would ever change again (no free spin and no spin timer; no chip videos and no
// reward timer) is repaired at launch; a store with its timers running is left alone.
TEST_F(Launch, AStoreWithAStalledSpinOrRewardPeriodIsRepaired) {
    // `spinFree` is the expected spin state after launch, and `rewardEnd` the expected end of the
    // reward timer in milliseconds.
    struct Case {
        const char* name;
        std::map<std::string, std::string> saved;
        bool spinFree;
        std::int64_t rewardEnd;  // 0: no reward timer
    };
    // The manual clock starts at 1,700,000,000,000 ms.
    const std::int64_t now = 1'700'000'000'000;
    // The two repairs differ. A stalled spin is simply made free, even if a timer length was
    // saved. Stalled chances get a new reward timer counted from now: a saved length is kept, so
    // 7,200,000 gives now + 7,200,000, and without one the length is 10,800,000 ms, or three
    // hours.
    const Case cases[] = {
        {"no spin, no spin timer",
         {{"isSpinEnable", "false"}, {"avalableNoOfChanceToViewVideo", "7"}},
         true,
         0},
        {"no spin, half a spin timer",
         {{"isSpinEnable", "false"}, {"nextSpinSeconds", "3600000"}, {"avalableNoOfChanceToViewVideo", "7"}},
         true,
         0},
        {"no chances, no reward timer",
         {{"isSpinEnable", "true"}, {"avalableNoOfChanceToViewVideo", "0"}},
         true,
         now + 10'800'000},
        {"no chances, half a reward timer",
         {{"isSpinEnable", "true"},
          {"avalableNoOfChanceToViewVideo", "0"},
          {"nextRewardAdSeconds", "7200000"}},
         true,
         now + 7'200'000},
        {"both timers running",
         {{"isSpinEnable", "false"},
          {"nextSpinSeconds", "3600000"},
          {"nextSpinTime", std::to_string(now + 60'000)},
          {"avalableNoOfChanceToViewVideo", "0"},
          {"nextRewardAdSeconds", "10800000"},
          {"nextRewardAdTime", std::to_string(now + 60'000)}},
         false,
         now + 60'000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto saved = c.saved;
        // Without this flag the launch would write the first-run defaults over the case's values,
        // and the repair would never see the stalled store.
        saved["isGameLaunchFirstTime"] = "true";
        saved["Fist_time_User"] = "true";
        launch(saved);
        EXPECT_EQ(isSpinEnable, c.spinFree);
        EXPECT_EQ(store_->getBool("isSpinEnable"), c.spinFree);
        EXPECT_EQ(nextRewardAdTime, c.rewardEnd);
        EXPECT_EQ(store_->getString("nextRewardAdTime"), c.rewardEnd ? std::to_string(c.rewardEnd) : "");
    }
}

TEST_F(Launch, BackgroundSilencesAndForegroundRestoresOnlyWithMusicOn) {
    launch({{"isGameLaunchFirstTime", "true"},
            {"Fist_time_User", "true"},
            {"isMusicOn", "true"},
            {"isSoundOn", "false"}});
    // Effects that are off sit at 0.001 and not at 0, unlike music, so the two need different
    // expected values throughout.
    EXPECT_FLOAT_EQ(audio_->effectVolume(), 0.001f);
    engine_->enterBackground();
    EXPECT_FALSE(engine_->director().isAnimating());
    EXPECT_FLOAT_EQ(audio_->musicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(audio_->effectVolume(), 0.001f);
    engine_->enterForeground();
    EXPECT_TRUE(engine_->director().isAnimating());
    EXPECT_FLOAT_EQ(audio_->musicVolume(), 0.6f);
    EXPECT_FLOAT_EQ(audio_->effectVolume(), 1.0f) << "with music on the effects come back at full volume";

    AppDelegate::setMusicStatus(0);
    engine_->enterBackground();
    engine_->enterForeground();
    EXPECT_FLOAT_EQ(audio_->musicVolume(), 0.0f) << "music off: the foreground changes nothing";
    // The effects stood at 1.0 after the first return, so 0.001 here shows that they were lowered
    // again and that the second return did not raise them.
    EXPECT_FLOAT_EQ(audio_->effectVolume(), 0.001f);
}

TEST_F(Launch, TheSwitchesSaveTheirStateAndOnlySetVolumes) {
    launch();
    AppDelegate::setMusicStatus(0);
    AppDelegate::setSoundStatus(0);
    EXPECT_FALSE(store_->getBool("isMusicOn"));
    EXPECT_FALSE(store_->getBool("isSoundOn"));
    EXPECT_FLOAT_EQ(audio_->musicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(audio_->effectVolume(), 0.001f);
    // The argument acts as a switch, not a level: 2.5 and -1 both count as on because they are not
    // zero, and the volumes return to the fixed 0.6 and 0.5.
    AppDelegate::setMusicStatus(2.5f);
    AppDelegate::setSoundStatus(-1);
    EXPECT_TRUE(isMusicOn);
    EXPECT_TRUE(isSoundOn);
    EXPECT_FLOAT_EQ(audio_->musicVolume(), 0.6f);
    EXPECT_FLOAT_EQ(audio_->effectVolume(), 0.5f);
}

TEST_F(Launch, StartsAtTheSplash) {
    launchToSplash({});
    auto* scene = engine_->director().runningScene();
    ASSERT_NE(scene, nullptr);
    // This must stop the test on failure, because calling `front()` on an empty list is undefined.
    ASSERT_EQ(scene->children().size(), 1u);
    EXPECT_EQ(scene->children().front()->typeName(), "SplashScreen");
    const auto attributes = app_->glContextAttributes();
    EXPECT_EQ(attributes.depth, 24);
    EXPECT_EQ(attributes.stencil, 8);
    EXPECT_EQ(attributes.alpha, 8);
}

// Samples entries from deep inside the arrays, where a shifted or shortened dump would show, as
// well as plain values.
TEST_F(Launch, DumpsEveryGlobalByName) {
    launch();
    engine::Json out = engine::Json::object();
    dumpGlobals(out);
    EXPECT_EQ(out["Which_Mode"], 1);
    EXPECT_EQ(out["Goal"], 3000);
    EXPECT_EQ(out["S_Temp_Score"].size(), 19u);
    EXPECT_EQ(out["S_Temp_Score"][17], 750);
    EXPECT_EQ(out["Pos_X"][12], 805);
    EXPECT_EQ(out["Pos_Y"][11], 504);
    EXPECT_EQ(out["free_Chip"][8], 100);
    // The table is dumped as one flat list, row after row with 8 entries each, so row 18, column 4
    // is at index 18 * 8 + 4 = 148.
    EXPECT_EQ(out["Bet_Priz"][18 * 8 + 4], 10000);
    EXPECT_EQ(out["Goal_L_Prize"][4], 12000);
    EXPECT_EQ(out["ViewResolutionSize"]["width"], 1136);
    EXPECT_EQ(out["AD_SHOW_COUNTER"], 25);
    EXPECT_TRUE(out.contains("avalableNoOfChanceToViewVideoForSpin"));
}

}  // namespace
