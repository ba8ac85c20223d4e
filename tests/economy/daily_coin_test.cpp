// The spin wheel: the sector arithmetic, spins of every sector from known step draws, the ticks,
// the prizes in the saved totals, the spin timer after a spin, the spin videos, the countdown
// ending with the popup open, and closing.
#include "common/saved_keys.h"
#include "economy/daily_coin.h"
#include "economy_fixture.h"
#include "engine/random.h"

namespace {

// Sectors are 45 degrees wide and include their upper edge, so 45 is still sector 1 and 46 is
// sector 2. Angle 0 counts as 360 and falls in sector 8.
TEST(WheelSectors, AnAngleOnABoundaryBelongsToTheLowerSector) {
    struct Case {
        int angle, sector;
    };
    // Angles beyond one turn and below zero are reduced first: 1275 is three turns and 195, sector
    // 5; -1275 is 165 after adding four turns, sector 4; -45 is 315, sector 7.
    const Case cases[] = {{1, 1},    {45, 1},   {46, 2},   {90, 2},    {91, 3},   {135, 3},  {180, 4},
                          {195, 5},  {225, 5},  {226, 6},  {270, 6},   {315, 7},  {316, 8},  {359, 8},
                          {0, 8},    {360, 8},  {1275, 5}, {1485, 1},  {-10, 8},  {-45, 7},  {-46, 7},
                          {-315, 1}, {-359, 1}, {-360, 8}, {-1275, 4}, {2211, 2}, {405, 1}};
    for (const auto& c : cases) EXPECT_EQ(Daily_Coin::sectorOf(c.angle), c.sector) << "angle " << c.angle;
}

class SpinWheel : public EconomyFixture {
protected:
    // The ASSERT at the end leaves only this helper; a test goes on after it even when the wheel
    // did not open.
    void openWheel(int chips = 100, int powers = 10, int spinVideos = 7, bool spinEnabled = true) {
        launchWith(chips, powers, 7, spinVideos, spinEnabled);
        open(Screen::DailySpin);
        wait(1.0f);
        ASSERT_EQ(runningClass(), "Daily_Coin");
    }

    engine::Json wheel() const { return screenState("Daily_Coin"); }

    // The shared random engine is seeded so that the spin draws `step`.
    static void seedForStep(int step) {
        // Tries seeds until the first draw from 50 to 70 gives the wanted step, then seeds again,
        // because the trial has used up that draw. Nothing else may draw from the shared engine
        // before the spin does.
        for (std::uint32_t seed = 0; seed < 100000; ++seed) {
            engine::seedSharedRandom(seed);
            if (engine::randomInt(50, 70) == step) {
                engine::seedSharedRandom(seed);
                return;
            }
        }
        FAIL() << "no seed draws " << step;
    }

    // Spins with this draw and waits for the popup.
    void spin(int step) {
        seedForStep(step);
        ASSERT_TRUE(tap("Spin_Button"));
        // The step counts down once every 0.1 s, so a draw of 50 turns for 5 s; the extra half
        // second lets the popup come up.
        wait(0.1f * static_cast<float>(step) + 0.5f);
    }
};

struct SpinCase {
    int step;
    // Each tick turns the wheel by the current step, so a draw of n turns it n(n + 1) / 2 degrees
    // in all. For 50 that is 1275, which rests at 195.
    int restAngle;  // where the turn ends from 0 degrees
    int sector;
    int chips;
    int powers;
    const char* text;
};

class SpinSectors : public SpinWheel, public ::testing::WithParamInterface<SpinCase> {};

// Each draw starts from a fresh wheel at 0 degrees and 100 chips with 10 powers, so the expected
// totals are those amounts plus the prize of the sector.
TEST_P(SpinSectors, TheSectorUnderThePointerPaysIntoTheSavedTotals) {
    const auto& c = GetParam();
    openWheel(100, 10);
    EXPECT_TRUE(wheel()["Spin_Allowed"].get<bool>());
    spin(c.step);
    const auto w = wheel();
    EXPECT_EQ(w["Wheel_Angle"], c.restAngle);
    // Prizes are numbered against the sectors: sector 1 has index 8 and sector 8 has index 1.
    EXPECT_EQ(w["Prize_Index"], 9 - c.sector);
    // The picture is moved close to the middle of its sector, while Wheel_Angle still reports
    // where the turn ended: for a draw of 50, rotation 202 against angle 195.
    EXPECT_NEAR(w["Wheel"]["rotation"].get<double>(), 45.0 * c.sector - 23, 1e-3);
    EXPECT_EQ(w["Spin_Step"], 0);
    EXPECT_FALSE(w["Spin_Allowed"].get<bool>());
    EXPECT_EQ(Chips_Total, 100 + c.chips);
    EXPECT_EQ(Power_Total, 10 + c.powers);
    EXPECT_EQ(savedInt(saved_key::Chips_Total), 100 + c.chips);
    EXPECT_EQ(savedInt(saved_key::Power_Total), 10 + c.powers);
    EXPECT_FALSE(isSpinEnable);
    EXPECT_FALSE(store_->getBool(saved_key::isSpinEnable));
    EXPECT_EQ(w["Result_Popup_Layer"]["scale"][0], 1.0);
    EXPECT_EQ(w["Wheel_Layer"]["scale"][0], 0.0);
    EXPECT_EQ(w["Result_Text"]["text"], c.text);
    EXPECT_TRUE(w["Prize_Icon"]["visible"].get<bool>());
    EXPECT_FALSE(w["Video_Box"]["visible"].get<bool>());
    EXPECT_EQ(w["Video_Button"]["image"], "EarnCoin_Spin_Again.png");
    // The second icon exists only for a prize of both chips and powers, which among these draws is
    // 55 alone.
    EXPECT_EQ(w["Prize_Extra_Icon"].is_null(), c.chips == 0 || c.powers == 0);
    EXPECT_EQ(w["Prize_Icon"]["image"], c.chips > 0 ? "EarnCoin_Coin2.png" : "EarnCoin_Coin1.png");
}

// Eight draws, one for each sector. The step also names the test, and test names must be unique,
// so a step can appear only once.
INSTANTIATE_TEST_SUITE_P(
    Draws, SpinSectors,
    ::testing::Values(SpinCase{54, 45, 1, 100, 0, "YOU WON ! \n 100"},  // exactly on the boundary
                      SpinCase{66, 51, 2, 0, 4, "YOU WON ! \n X4"},
                      SpinCase{55, 100, 3, 50, 1, "YOU WON !\nX1 +      50 "},
                      SpinCase{56, 156, 4, 0, 3, "YOU WON ! \n X3"},
                      SpinCase{50, 195, 5, 75, 0, "YOU WON ! \n 75"},
                      SpinCase{51, 246, 6, 0, 2, "YOU WON ! \n X2"},
                      SpinCase{52, 298, 7, 50, 0, "YOU WON ! \n 50"},
                      SpinCase{53, 351, 8, 0, 1, "YOU WON ! \n X1"}),
    [](const auto& p) { return "step" + std::to_string(p.param.step); });

// Fifty is the edge case: ticks belong to steps above 50, and this spin starts just below them.
TEST_F(SpinWheel, ADrawOfFiftyNeverTicks) {
    openWheel();
    // Reading the sounds also empties the record, so what the opening screen played is not counted
    // with the spin.
    sounds();
    spin(50);
    const auto played = sounds();
    EXPECT_EQ(std::count(played.begin(), played.end(), "bottlesound.mp3"), 0);
}

TEST_F(SpinWheel, ADrawOfSeventyTicksFromStepFiftyOneUpAtMostEveryFifthOfASecond) {
    openWheel();
    sounds();
    seedForStep(70);
    ASSERT_TRUE(tap("Spin_Button"));
    // Twenty steps of 0.1 s from 70 down to 51, one tick at most per 0.2 s...
    wait(2.0f);
    const auto played = sounds();
    const auto ticks = std::count(played.begin(), played.end(), "bottlesound.mp3");
    // Twenty steps last 2 s, which leaves room for ten ticks at one per 0.2 s; the lower bound
    // allows for frames that do not line up with that interval.
    EXPECT_GE(ticks, 7);
    EXPECT_LE(ticks, 10);
    EXPECT_GT(audio_->stopAllCount(), 0);
    // ...and none once the step is below 51.
    wait(5.5f);
    const auto later = sounds();
    EXPECT_EQ(std::count(later.begin(), later.end(), "bottlesound.mp3"), 0);
    EXPECT_EQ(wheel()["Result_Popup_Layer"]["scale"][0], 1.0);
}

TEST_F(SpinWheel, AFreeSpinStartsAnHourUntilTheNext) {
    openWheel();
    spin(50);
    // Despite its name, nextSpinSeconds holds milliseconds: an hour is 3600000. nextSpinTime is
    // the moment on the clock when that span ends.
    EXPECT_EQ(nextSpinSeconds, kHour);
    EXPECT_EQ(nextSpinTime, now() + kHour);
    EXPECT_EQ(store_->getString(saved_key::nextSpinTime), std::to_string(now() + kHour));
    EXPECT_EQ(wheel()["Spin_Countdown"]["text"], "Next Spin 01:00:00");
    // clockForward takes hours, so a quarter of an hour passes and 45 minutes remain.
    clockForward(0.25);
    wait(0.1f);
    EXPECT_EQ(wheel()["Spin_Countdown"]["text"], "Next Spin 00:45:00");
}

// A snapshot of the countdown taken when the wheel opened, whose end passed before the spin, counts
// as ended: the next free spin is an hour away, not an hour after the stale twenty minutes.
TEST_F(SpinWheel, AStaleSnapshotOfTheCountdownCountsAsEnded) {
    // The spin is allowed although a countdown runs, the state a video spin leaves behind. One
    // hour less 40 minutes gives the 20 minutes checked below; two more hours then carry the clock
    // well past the end.
    launchWith(100, 10, 7, 7, true);
    CommanBridge::getInstance()->startSpinTimer(1);  // a spin won by a video while it ran
    clockForward(40.0 / 60);
    open(Screen::DailySpin);
    wait(1.0f);
    ASSERT_EQ(nextSpinSeconds, 20 * 60'000);
    back();
    wait(0.2f);
    clockForward(2);
    open(Screen::DailySpin);
    wait(1.0f);
    spin(50);
    EXPECT_EQ(nextSpinSeconds, kHour);
    EXPECT_EQ(nextSpinTime, now() + kHour);
    EXPECT_EQ(store_->getString(saved_key::nextSpinSeconds), "3600000");
    EXPECT_EQ(wheel()["Spin_Countdown"]["text"], "Next Spin 01:00:00");
}

// Every flush of a spin and of a spin video leaves a store the game can go on from: the prize, the
// spin used up and the next countdown land together, as do the spin a video gives and its chance.
class SpinWheelFlushes : public FlushSnapshots<SpinWheel> {};

TEST_F(SpinWheelFlushes, APaidSpinIsOneFlushWithItsCountdown) {
    openWheel();
    // Drops the snapshots taken while launching and opening, so that the count below covers the
    // spin alone.
    flushed().clear();
    spin(50);
    // With a second flush, a process ending between the two could keep the prize and still have
    // the spin to use again.
    ASSERT_EQ(flushed().size(), 1u);
    const auto& saved = flushed().front();
    // 100 chips at the start plus the 75 of sector 5, where a draw of 50 comes to rest.
    EXPECT_EQ(saved.at(saved_key::Chips_Total), "175");
    EXPECT_EQ(saved.at(saved_key::isSpinEnable), "false");
    EXPECT_EQ(saved.at(saved_key::nextSpinSeconds), "3600000");
    EXPECT_EQ(stalledState(saved), "");
}

TEST_F(SpinWheelFlushes, ASpinVideosChanceAndTheSpinItGivesAreOneFlush) {
    launchWith(100, 10, 7, 7, false);
    CommanBridge::getInstance()->startSpinTimer(1);
    open(Screen::DailySpin);
    wait(1.0f);
    ASSERT_TRUE(tap("Video_Button"));
    wait(1.1f);
    ASSERT_TRUE(tap("Watch_Now_Button"));
    wait(0.1f);
    flushed().clear();
    plugin_->finishWatched();
    wait(0.1f);
    // Without this check the loop below would pass when nothing was flushed at all.
    ASSERT_FALSE(flushed().empty());
    for (const auto& saved : flushed()) {
        EXPECT_EQ(stalledState(saved), "");
        // A flush made before the chance is used may still show 7; only one that shows 6 must
        // already hold the spin.
        if (saved.at(saved_key::avalableNoOfChanceToViewVideoForSpin) == "6") {
            EXPECT_EQ(saved.at(saved_key::isSpinEnable), "true") << "the chance went without its spin";
        }
    }
}

// Follows one video spin from the countdown to the payout: the video gives the spin and pauses the
// countdown, and the spin then adds its hour to what was left.
TEST_F(SpinWheel, WithoutASpinTheScreenOpensOnTheCountdownAndOffersAVideoSpin) {
    launchWith(100, 10, 7, 7, false);
    CommanBridge::getInstance()->startSpinTimer(1);
    open(Screen::DailySpin);
    wait(1.0f);
    auto w = wheel();
    EXPECT_EQ(w["Wheel_Layer"]["scale"][0], 0.0);
    EXPECT_EQ(w["Result_Popup_Layer"]["scale"][0], 1.0);
    EXPECT_FALSE(w["Prize_Icon"]["visible"].get<bool>());
    EXPECT_FALSE(w["Result_Text"]["visible"].get<bool>());
    EXPECT_TRUE(w["Video_Box"]["visible"].get<bool>());
    EXPECT_EQ(w["Video_Button"]["image"], "EarnCoin_Get_Spin.png");
    EXPECT_EQ(w["Chances_Badge_Text"]["text"], "7");

    // A spin won by a video while the countdown runs: the next free spin comes an hour after what
    // remained.
    clockForward(0.5);
    ASSERT_TRUE(tap("Video_Button"));
    wait(1.1f);
    EXPECT_EQ(wheel()["Offer_Text"]["text"], "Watch rewarded ads and get 1 spin FREE!");
    ASSERT_TRUE(tap("Watch_Now_Button"));
    wait(0.1f);
    EXPECT_TRUE(wheel()["Loading_Overlay"]["visible"].get<bool>());
    plugin_->finishWatched();
    wait(0.1f);
    w = wheel();
    EXPECT_FALSE(w["Loading_Overlay"]["visible"].get<bool>());
    EXPECT_EQ(avalableNoOfChanceToViewVideoForSpin, 6);
    EXPECT_EQ(savedInt(saved_key::avalableNoOfChanceToViewVideoForSpin), 6);
    EXPECT_EQ(w["Wheel_Layer"]["scale"][0], 1.0);
    EXPECT_TRUE(w["Spin_Allowed"].get<bool>());
    EXPECT_FALSE(isSpinTimerStart);  // paused: the remaining half hour is kept
    EXPECT_EQ(nextSpinSeconds, kHour / 2);
    wait(1.0f);
    spin(54);
    EXPECT_EQ(Chips_Total, 200);
    // The half hour kept during the pause plus the hour of this spin; a free spin with no
    // countdown left would give one hour only.
    EXPECT_EQ(nextSpinSeconds, kHour + kHour / 2);
    EXPECT_EQ(nextSpinTime, now() + kHour + kHour / 2);
}

TEST_F(SpinWheel, TheLastSpinVideoDimsAndHidesTheVideoButtonForGood) {
    launchWith(100, 10, 7, 1, false);
    CommanBridge::getInstance()->startSpinTimer(1);
    open(Screen::DailySpin);
    wait(1.0f);
    ASSERT_TRUE(tap("Video_Button"));
    wait(1.1f);
    ASSERT_TRUE(tap("Watch_Now_Button"));
    wait(0.1f);
    plugin_->finishWatched();
    wait(1.1f);
    spin(50);
    const auto w = wheel();
    EXPECT_EQ(avalableNoOfChanceToViewVideoForSpin, 0);
    EXPECT_EQ(w["Video_Button"]["opacity"], 150);
    EXPECT_EQ(w["Video_Button"]["scale"][0], 0.0);
    wait(1.0f);
    // The tap itself may or may not find the button. What matters is that the offer panel does not
    // open, and the panel is read only after a tap that landed.
    EXPECT_FALSE(tap("Video_Button") && wheel()["Offer_Panel_Open"].get<bool>());
    EXPECT_FALSE(isPoppupOpen);
}

// Half an hour passes before the video fails, so an end time worked out afresh from the current
// clock would differ from the saved one and show up here.
TEST_F(SpinWheel, AFailedSpinVideoLeavesTheCountdownWhereItWasAndClosesTheScreen) {
    launchWith(100, 10, 7, 7, false);
    CommanBridge::getInstance()->startSpinTimer(1);
    const auto end = nextSpinTime;
    open(Screen::DailySpin);
    wait(1.0f);
    clockForward(0.5);
    plugin_->available = false;
    ASSERT_TRUE(tap("Video_Button"));
    wait(1.1f);
    // Cleared so that the check at the end proves that closing the screen sets it again.
    Power_bool = false;
    ASSERT_TRUE(tap("Watch_Now_Button"));
    wait(0.1f);
    EXPECT_EQ(nextSpinTime, end);
    EXPECT_EQ(store_->getString(saved_key::nextSpinTime), std::to_string(end));
    EXPECT_EQ(avalableNoOfChanceToViewVideoForSpin, 7);
    wait(0.3f);
    EXPECT_EQ(runningClass(), "Play_Area");
    EXPECT_TRUE(Power_bool);
    EXPECT_FALSE(isPoppupOpen);
}

TEST_F(SpinWheel, TheCountdownEndingWithThePopupOpenBringsUpTheWheel) {
    openWheel();
    spin(50);
    ASSERT_EQ(wheel()["Result_Popup_Layer"]["scale"][0], 1.0);
    // Exactly the hour the spin started; the short wait gives the open screen time to notice that
    // the countdown has ended.
    clockForward(1);
    wait(0.1f);
    const auto w = wheel();
    EXPECT_TRUE(isSpinEnable);
    EXPECT_TRUE(store_->getBool(saved_key::isSpinEnable));
    EXPECT_EQ(nextSpinTime, 0);
    EXPECT_EQ(w["Wheel_Layer"]["scale"][0], 1.0);
    EXPECT_EQ(w["Result_Popup_Layer"]["scale"][0], 0.0);
    EXPECT_TRUE(w["Spin_Allowed"].get<bool>());
    // The wheel kept its angle; the next spin starts from there.
    wait(1.0f);
    spin(50);
    // 202 is where the first spin left the picture, 45 * 5 - 23, and a draw of 50 adds 1275
    // degrees: 1477, which comes to 37.
    EXPECT_EQ(wheel()["Wheel_Angle"], (202 + 1275) % 360);
    EXPECT_EQ(nextSpinSeconds, kHour);
}

TEST_F(SpinWheel, TheBackKeyDuringASpinPaysNothingAndKeepsTheSpin) {
    openWheel();
    Power_bool = false;
    seedForStep(60);
    ASSERT_TRUE(tap("Spin_Button"));
    // A draw of 60 turns for 6 s, so after 2 s the wheel is still moving and no prize has been
    // paid.
    wait(2.0f);
    back();
    wait(0.1f);
    EXPECT_EQ(runningClass(), "Play_Area");
    EXPECT_TRUE(Power_bool);
    EXPECT_EQ(Chips_Total, 100);
    EXPECT_EQ(Power_Total, 10);
    // The spin is used up together with the payout at the end of the turn, so leaving earlier
    // keeps it, in memory and in the store.
    EXPECT_TRUE(isSpinEnable);
    EXPECT_TRUE(store_->getBool(saved_key::isSpinEnable));
}

TEST_F(SpinWheel, TheCloseButtonClosesAfterAFifthOfASecond) {
    openWheel();
    spin(50);
    wait(1.0f);
    Power_bool = false;
    ASSERT_TRUE(tap("Close_Button"));
    // Two looks around the delay: at 0.1 s the wheel is still the running scene, at 0.3 s the
    // table is.
    wait(0.1f);
    EXPECT_EQ(runningClass(), "Daily_Coin");
    wait(0.2f);
    EXPECT_EQ(runningClass(), "Play_Area");
    EXPECT_TRUE(Power_bool);
    // A single scene is left, so the wheel was taken off the stack and no second table was put on
    // top of it.
    EXPECT_EQ(engine_->director().sceneCount(), 1u);
}

}  // namespace
