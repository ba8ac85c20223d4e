// The optimal bot plays through the table's taps as the heuristic bot does, spends the powers the
// solver chooses and keeps its view in step with the dump.
#include <gtest/gtest.h>

#include <string>

#include "hosts/headless/autoplay.h"
#include "hosts/headless/session.h"
#include "strategy/solver.h"
#include "tests/support/temp_directory.h"

namespace {

engine::Json playOptimal(int mode, int level, int games, std::uint32_t seed) {
    test_support::TempDirectory folder;
    test_support::writeFile(folder.file("store.json"),
                            "{\"isGameLaunchFirstTime\":\"true\",\"Fist_time_User\":\"true\",\"Chips_Total\":\"100000\","
                            "\"Power_Total\":\"100\",\"isSpinEnable\":\"false\"}");
    HostOptions options;
    options.headless = true;
    options.storePath = folder.file("store.json");
    options.assetDir = FARKLE_ASSET_DIR;
    options.seed = seed;
    HeadlessSession session(options, nullptr);
    AutoplayChoice choice{mode, level, 1, false, true, true};
    return runAutoplay(session, games, choice);
}

// With every power, 6000 is all but certain under the best play (the heuristic bot wins 93 % there).
TEST(OptimalBot, PlaysPlayRiskThroughTapsSpendingPowersAndWinsTheFirstLevel) {
    ASSERT_GT(strategy::solvedGame({6000, 10, strategy::kAllPowers})->winChance(), 0.999);
    const auto summary = playOptimal(3, 1, 3, 21);
    EXPECT_EQ(summary["games"], 3);
    EXPECT_EQ(summary["stuck"], 0);
    EXPECT_EQ(summary["view_mismatches"], 0);
    EXPECT_EQ(summary["ledger_errors"], 0);
    EXPECT_GT(summary["powers_spent"].get<int>(), 0);
    EXPECT_EQ(summary["wins"], 3);
}

TEST(OptimalBot, PlaysClassicWithoutPowers) {
    const auto summary = playOptimal(2, 2, 2, 22);
    EXPECT_EQ(summary["games"], 2);
    EXPECT_EQ(summary["stuck"], 0);
    EXPECT_EQ(summary["view_mismatches"], 0);
    EXPECT_EQ(summary["powers_spent"], 0);
}

}  // namespace
