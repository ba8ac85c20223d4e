// What the ledger tests share: the balances the test itself predicts, the check after each step,
// a restart on the same store, and a spin of the wheel whose draw the test picks (so it knows the prize
// before the wheel does).
#pragma once

#include <map>
#include <string>

#include "common/saved_keys.h"
#include "economy/daily_coin.h"
#include "economy_fixture.h"
#include "engine/random.h"

class LedgerFixture : public EconomyFixture {
  protected:
    // The next draw of the wheel is `step` (50 to 70).
    static void forceSpinStep(int step) {
        for (std::uint32_t seed = 0;; ++seed) {
            engine::seedSharedRandom(seed);
            if (engine::randomInt(50, 70) != step) continue;
            engine::seedSharedRandom(seed);
            return;
        }
    }

    // The wheel's prize for a spin of `step` from a fresh screen, by sector, as the wheel shows them.
    void expectSpinPrize(int step) {
        static constexpr int kChips[9] = {0, 100, 0, 50, 0, 75, 0, 50, 0};
        static constexpr int kPowers[9] = {0, 0, 4, 1, 3, 0, 2, 0, 1};
        const int sector = Daily_Coin::sectorOf(step * (step + 1) / 2);
        expectedChips_ += kChips[sector];
        expectedPowers_ += kPowers[sector];
    }

    // A new process on the same store, at the same wall-clock time: the globals start again from
    // their load values. On the splash, or (`atTable`) straight at the table.
    void restart(bool atTable) {
        const std::map<std::string, std::string> entries(store_->entries().begin(), store_->entries().end());
        const auto wall = now();
        AdNetwork::destroyInstance();
        engine_.reset();
        resetGlobalsToLoadValues();
        if (atTable) {
            launch(entries);
        } else {
            launchToSplash(entries);
        }
        clock_->setMs(wall);
    }

    // Both saved balances and both globals are what the events predicted, and nothing is negative.
    void checkLedger(int step, int action) {
        SCOPED_TRACE("step " + std::to_string(step) + ", action " + std::to_string(action));
        EXPECT_EQ(savedInt(saved_key::Chips_Total), expectedChips_);
        EXPECT_EQ(savedInt(saved_key::Power_Total), expectedPowers_);
        EXPECT_EQ(Chips_Total, expectedChips_);
        EXPECT_EQ(Power_Total, expectedPowers_);
        EXPECT_GE(savedInt(saved_key::Chips_Total), 0);
        EXPECT_GE(savedInt(saved_key::Power_Total), 0);
        EXPECT_GE(avalableNoOfChanceToViewVideo, 0);
        EXPECT_GE(avalableNoOfChanceToViewVideoForSpin, 0);
    }

    int expectedChips_ = 0;
    int expectedPowers_ = 0;
};
