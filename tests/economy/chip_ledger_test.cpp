// The chip ledger: random sessions over the economy screens (videos that succeed, fail or close
// early, packs bought or not covered, spins, back keys while a video is sought, clock jumps and
// restarts on the same store). After every step both saved balances must equal the first run's
// values plus the events the test itself predicted, and never go below zero.
#include <random>

#include "economy/power_screen.h"
#include "ledger_fixture.h"

namespace {

class ChipLedger : public LedgerFixture, public ::testing::WithParamInterface<std::uint32_t> {
protected:
    void startServices() {
        auto* network = AdNetwork::getInstance();
        network->initialisePlugins();
        network->registerListeners();
        wait(0.1f);
    }

    // A new process on the same store, straight at the table.
    void restart() {
        LedgerFixture::restart(true);
        startServices();
    }

    void backToTable() {
        for (int i = 0; i < 4 && runningClass() != "Play_Area"; ++i) {
            back();
            wait(0.3f);
        }
        ASSERT_EQ(runningClass(), "Play_Area");
        isPoppupOpen = false;  // the table's own panels are not part of this session
    }

    void watchOnShop(bool earned, bool early) {
        open(Screen::ChipShop);
        wait(1.0f);
        const bool chance = avalableNoOfChanceToViewVideo > 0;
        ASSERT_TRUE(tap("Watch_Button"));
        wait(1.1f);
        if (!chance) {
            // The popup on the timer: take an hour off instead (it pays no chips).
            if (!tap("Hour_Off_Button")) return;
            wait(1.1f);
        }
        plugin_->available = earned || early;
        if (!tap("Watch_Now_Button")) return;
        wait(0.1f);
        if (earned) {
            plugin_->finishWatched();
            if (chance) expectedChips_ += 100;
        } else if (early) {
            plugin_->closeEarly();
        }
        plugin_->available = true;
        wait(0.2f);
    }

    void buyPack(int pack) {
        open(Screen::PowerPack);
        wait(1.0f);
        const auto& chosen = Power_Screen::kPacks[pack - 1];
        const bool covered = Chips_Total >= chosen.price;
        ASSERT_TRUE(tap("Buy_Button[" + std::to_string(pack) + "]"));
        if (covered) {
            expectedChips_ -= chosen.price;
            expectedPowers_ += chosen.powers;
        }
        wait(0.7f);
    }

    void spin(int step) {
        open(Screen::DailySpin);
        wait(1.0f);
        if (!isSpinEnable) return;
        forceSpinStep(step);
        ASSERT_TRUE(tap("Spin_Button"));
        wait(0.1f * static_cast<float>(step) + 0.5f);
        expectSpinPrize(step);
    }

    // The spin wheel is left while its video is sought; the outcome lands on the table.
    void leaveDuringSpinVideo() {
        open(Screen::DailySpin);
        wait(1.0f);
        if (isSpinEnable || avalableNoOfChanceToViewVideoForSpin < 1) return;
        ASSERT_TRUE(tap("Video_Button"));
        wait(1.1f);
        ASSERT_TRUE(tap("Watch_Now_Button"));
        wait(0.1f);
        back();
        wait(0.2f);
        plugin_->finishWatched();
        wait(0.2f);
    }
};

// One session a test, so that the sessions run side by side.
TEST_P(ChipLedger, RandomSessionsKeepTheSavedBalancesEqualToTheEventsSeen) {
    const std::uint32_t session = GetParam();
    launch({});  // a first run: 100 chips and 10 powers
    startServices();
    expectedChips_ = 100;
    expectedPowers_ = 10;
    checkLedger(0, -1);
    std::mt19937 rng(session);
    for (int step = 1; step <= 60 && !HasFailure(); ++step) {
        const int action = std::uniform_int_distribution<int>(0, 8)(rng);
        switch (action) {
            case 0:
            case 1:
                watchOnShop(true, false);
                break;
            case 2:
                watchOnShop(false, false);
                break;
            case 3:
                watchOnShop(false, true);
                break;
            case 4:
                buyPack(std::uniform_int_distribution<int>(1, 5)(rng));
                break;
            case 5:
                spin(std::uniform_int_distribution<int>(50, 70)(rng));
                break;
            case 6:
                leaveDuringSpinVideo();
                break;
            case 7:
                clockForward(std::uniform_int_distribution<int>(0, 16)(rng) / 4.0);
                wait(0.1f);
                break;
            case 8:
                backToTable();
                restart();
                break;
        }
        backToTable();
        checkLedger(step, action);
    }
}

INSTANTIATE_TEST_SUITE_P(Sessions, ChipLedger, ::testing::Values(1u, 2u, 3u, 4u));

}  // namespace
