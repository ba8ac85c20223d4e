// The chip and power ledger of whole sessions through every screen, from the splash on, by taps and
// back keys only: stakes taken on the level screen, games won and lost at the table (with the
// double spent there, or the power packs opened for lack of powers), chip videos on the mode screen
// and in the shop that are watched, fail or are closed early, hour-off videos, spins of the wheel
// (free or for a video, some left by the back key while the wheel turns), packs bought or not
// covered, clock jumps and restarts on the same store. After every step both saved balances must be
// the first run's values plus the events the test itself predicted, and never below zero.
#include <random>

#include "economy/power_screen.h"
#include "ledger_fixture.h"

namespace {

constexpr std::uint32_t kSeed = 5;
constexpr int kSteps = 48;

// Row 1 of each level: the stake, its win and the goal.
constexpr int kStake[5] = {0, 10, 25, 40, 50};
constexpr int kWin[5] = {0, 25, 125, 400, 1500};
constexpr int kGoal[5] = {0, 6000, 8000, 10000, 12000};

class GameLedger : public LedgerFixture, public ::testing::WithParamInterface<int> {
  protected:
    enum class Video { Watched, Failed, ClosedEarly };

    // ---- the way through the screens ------------------------------------------------------------------

    void launchFresh() {
        launchToSplash();  // a first run (the scoring board seen): 100 chips and 10 powers
        expectedChips_ = 100;
        expectedPowers_ = 10;
    }

    engine::Json mode() const { return screenState("Mode_Selection"); }

    // Back on the mode screen with its touches on and no popup of its own, from wherever the step
    // left the player (the table only through its result or pause panel).
    void toModeScreen() {
        for (int i = 0; i < 12; ++i) {
            const auto screen = runningClass();
            if (screen == "Mode_Selection") {
                const auto m = mode();
                if (m["Reward_Popup_Layer"]["scale"][0].get<float>() > 0.5f) {
                    wait(1.1f);
                    ASSERT_TRUE(tap("Reward_Close_Button"));
                    wait(0.3f);
                    continue;
                }
                if (m["Offer_Panel_Open"].get<bool>()) {
                    wait(1.1f);
                    ASSERT_TRUE(tap("Offer_Cancel_Button"));
                    wait(0.3f);
                    continue;
                }
                wait(1.1f);
                return;
            }
            if (screen == "SplashScreen") {
                wait(3.3f);
            } else if (screen == "Main_Scrren") {
                wait(5.6f);
                ASSERT_TRUE(tap("Play_Button"));
                wait(2.6f);
            } else if (screen == "Play_Area") {
                ASSERT_TRUE(state()["open_panel"] == "none") << state()["open_panel"];
                back();
                wait(0.6f);
                ASSERT_TRUE(tap("Pause_Panel_Button[3]"));
                wait(1.5f);
            } else {
                // The level screen and the pushed economy screens go back.
                back();
                wait(0.8f);
            }
        }
        FAIL() << "no way back to the mode screen from " << runningClass();
    }

    // Ends the video on screen as `how`; the status of a watched or closed video comes at once, a
    // failed one was known when it was asked for.
    void endVideo(Video how) {
        if (how == Video::Watched) plugin_->finishWatched();
        if (how == Video::ClosedEarly) plugin_->closeEarly();
        wait(0.2f);
    }

    Video pickVideo() {
        const int r = std::uniform_int_distribution<int>(0, 3)(rng_);
        return r < 2 ? Video::Watched : r == 2 ? Video::Failed : Video::ClosedEarly;
    }

    // Watch now on the open offer panel; a failing video finds no network that has one.
    void watchNow(Video how) {
        plugin_->available = how != Video::Failed;
        wait(1.1f);
        ASSERT_TRUE(tap("Watch_Now_Button"));
        wait(0.1f);
        plugin_->available = true;
        if (how != Video::Failed) endVideo(how);
    }

    // ---- the steps ----------------------------------------------------------------------------------------

    // The mode screen's video button, or the shop's watch button: a chip video while chances remain,
    // else the hour-off video from the popup's timer view (it pays no chips).
    void chipVideo(const char* button) {
        const bool chance = avalableNoOfChanceToViewVideo > 0;
        ASSERT_TRUE(tap(button));
        wait(0.3f);
        if (!chance) {
            wait(1.1f);
            if (!tap("Hour_Off_Button")) return;
        }
        const auto how = pickVideo();
        watchNow(how);
        if (chance && how == Video::Watched) expectedChips_ += 100;
    }

    void videoInShop() {
        ASSERT_TRUE(tap("Mode_Button[3]"));
        wait(1.6f);
        ASSERT_EQ(runningClass(), "Level_Screen");
        ASSERT_TRUE(tap("Chips_Button"));
        wait(1.5f);
        ASSERT_EQ(runningClass(), "Shop_Screen");
        chipVideo("Watch_Button");
    }

    // Forces the wheel's next draw, so the test knows the prize before the wheel does.
    void spinWheel(bool leaveWhileTurning) {
        const int step = std::uniform_int_distribution<int>(50, 70)(rng_);
        forceSpinStep(step);
        ASSERT_TRUE(tap("Spin_Button"));
        if (leaveWhileTurning) {
            wait(1.0f);
            back();  // nothing is paid and the spin stays
            return;
        }
        wait(0.1f * static_cast<float>(step) + 0.5f);
        expectSpinPrize(step);
    }

    void spin() {
        ASSERT_TRUE(tap("Spin_Button"));
        wait(1.5f);
        ASSERT_EQ(runningClass(), "Daily_Coin");
        if (isSpinEnable) {
            spinWheel(std::uniform_int_distribution<int>(0, 4)(rng_) == 0);
            return;
        }
        if (avalableNoOfChanceToViewVideoForSpin < 1) return;
        ASSERT_TRUE(tap("Video_Button"));
        const auto how = pickVideo();
        watchNow(how);
        if (how == Video::Watched) {
            wait(1.1f);
            spinWheel(false);
        }
    }

    void buyPack() {
        const int pack = std::uniform_int_distribution<int>(1, 5)(rng_);
        ASSERT_TRUE(tap("Power_Button"));
        wait(1.2f);
        ASSERT_EQ(runningClass(), "Power_Screen");
        const auto& chosen = Power_Screen::kPacks[pack - 1];
        if (Chips_Total >= chosen.price) {
            expectedChips_ -= chosen.price;
            expectedPowers_ += chosen.powers;
        }
        ASSERT_TRUE(tap("Buy_Button[" + std::to_string(pack) + "]"));
        wait(1.1f);  // without the chips, the shop is over the packs by now
    }

    // A whole game at a random level of "PLAY RISK" (or a "PRACTISE" game for nothing): the stake
    // is taken at start when covered, every round banks 1000 or 500 points, some with the double.
    void playGame() {
        const bool practise = std::uniform_int_distribution<int>(0, 4)(rng_) == 0;
        const int level = std::uniform_int_distribution<int>(1, 4)(rng_);
        if (practise) {
            ASSERT_TRUE(tap("Mode_Button[1]"));
            wait(1.6f);
        } else {
            ASSERT_TRUE(tap("Mode_Button[3]"));
            wait(1.6f);
            ASSERT_EQ(runningClass(), "Level_Screen");
            ASSERT_TRUE(tap("Level_Box[" + std::to_string(level) + "]"));
            wait(0.9f);
            const bool covered = Chips_Total >= kStake[level];
            ASSERT_TRUE(tap("Start_Button"));
            if (!covered) {
                wait(1.0f);  // the shop opens; nothing is taken
                return;
            }
            expectedChips_ -= kStake[level];
            wait(1.0f);
        }
        ASSERT_EQ(runningClass(), "Play_Area");
        waitForRound();
        const bool strong = std::uniform_int_distribution<int>(0, 1)(rng_) == 1;
        const int doubleRound = std::uniform_int_distribution<int>(1, 14)(rng_);
        int score = 0;
        for (int round = 1; round <= 10; ++round) {
            const int points = strong ? 1000 : 500;
            throwWith(strong ? std::vector<int>{1, 1, 1, 2, 3, 4} : std::vector<int>{5, 5, 5, 2, 3, 4});
            keep(1);
            keep(2);
            keep(3);
            if (round == doubleRound && !practise) {
                const bool stock = Power_Total > 0;
                ASSERT_TRUE(tap("Power_Icon[1]"));
                if (stock) {
                    expectedPowers_ -= 1;
                    score += 2 * points;  // the double banks the round
                    wait(2.1f);
                    continue;
                }
                // None left: the packs open over the table; the player closes them and banks.
                wait(0.6f);
                ASSERT_EQ(runningClass(), "Power_Screen");
                back();
                wait(0.6f);
            }
            ASSERT_TRUE(tap("Bank_Button"));
            score += points;
            wait(2.1f);
        }
        ASSERT_EQ(state()["open_panel"], "result");
        if (!practise && score >= kGoal[level]) expectedChips_ += kWin[level];
        wait(1.1f);
        ASSERT_TRUE(tap("Result_Button[1]"));
        wait(1.5f);
    }

    std::mt19937 rng_;
};

// One session a test, so that the sessions run side by side.
TEST_P(GameLedger, SessionsThroughEveryScreenKeepTheSavedBalancesEqualToTheEventsSeen) {
    const int session = GetParam();
    rng_.seed(kSeed + static_cast<std::uint32_t>(session));
    launchFresh();
    toModeScreen();
    checkLedger(0, -1);
    for (int step = 1; step <= kSteps && !HasFailure(); ++step) {
        const int action = std::uniform_int_distribution<int>(0, 9)(rng_);
        switch (action) {
            case 0:
            case 1:
                chipVideo("Video_Button");
                break;
            case 2:
                videoInShop();
                break;
            case 3:
                spin();
                break;
            case 4:
                buyPack();
                break;
            case 5:
            case 6:
                playGame();
                break;
            case 7:
                clockForward(std::uniform_int_distribution<int>(0, 16)(rng_) / 4.0);
                wait(0.2f);
                break;
            case 8:
                back();  // to the home screen
                wait(0.6f);
                break;
            case 9:
                restart(false);
                break;
        }
        toModeScreen();
        checkLedger(step, action);
    }
}

INSTANTIATE_TEST_SUITE_P(Sessions, GameLedger, ::testing::Values(1, 2));

}  // namespace
