// The autoplay bot in the test process: its view agrees with the full dump at every decision while
// it earns and spends; the same seed plays the same games; the balance report's interval; the
// flush journal the kill test reads.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "hosts/headless/autoplay.h"
#include "hosts/headless/balance.h"
#include "hosts/headless/flush_journal.h"
#include "hosts/headless/scripted_ad_plugin.h"
#include "hosts/headless/session.h"
#include "tests/support/temp_directory.h"

namespace {

using engine::Json;

class Autoplay : public ::testing::Test {
  protected:
    // A session on a store that holds `saved` (JSON text), the first visit over.
    Json play(const std::string& saved, int games, AutoplayChoice choice, std::uint32_t seed = 5) {
        test_support::writeFile(folder.file("store.json"), saved);
        HostOptions options;
        options.headless = true;
        options.storePath = folder.file("store.json");
        options.assetDir = FARKLE_ASSET_DIR;
        options.seed = seed;
        HeadlessSession session(options, nullptr);
        return runAutoplay(session, games, choice);
    }

    static std::string store(int chips, int powers, bool spin) {
        return "{\"isGameLaunchFirstTime\":\"true\",\"Fist_time_User\":\"true\",\"Chips_Total\":\"" +
               std::to_string(chips) + "\",\"Power_Total\":\"" + std::to_string(powers) +
               "\",\"avalableNoOfChanceToViewVideo\":\"7\",\"avalableNoOfChanceToViewVideoForSpin\":\"7\","
               "\"isSpinEnable\":\"" +
               // Without a spin, its countdown runs past the test.
               (spin ? "true\""
                     : "false\",\"nextSpinSeconds\":\"3600000\",\"nextSpinTime\":\"9000000000000\"") +
               "}";
    }

    test_support::TempDirectory folder;
};

// Short of chips for a stake of 1000 with 5 chips: seven chip videos, then the hour-off videos end
// the reward timer and three more chip videos cover it. A spin is ready, powers are bought.
TEST_F(Autoplay, EarnsTheStakeThroughVideosAndSpendsWithTheViewMatchingTheDump) {
    AutoplayChoice choice;
    choice.level = 3;
    choice.row = 7;  // 1000 chips
    choice.verifyView = true;
    const auto summary = play(store(5, 0, true), 2, choice);
    EXPECT_EQ(summary["games"], 2);
    EXPECT_EQ(summary["stuck"], 0);
    EXPECT_EQ(summary["stopped"], nullptr);
    EXPECT_EQ(summary["ledger_errors"], 0);
    EXPECT_EQ(summary["view_mismatches"], 0);
    EXPECT_EQ(summary["spins"], 1);
    EXPECT_GE(summary["videos_watched"].get<int>(), 10);
    EXPECT_EQ(summary["chips_from_videos"], 100 * summary["videos_watched"].get<int>());
    EXPECT_GE(summary["hour_off_videos"].get<int>(), 1);
    EXPECT_EQ(summary["chips_staked"], 2000);
    EXPECT_EQ(summary["saved_chips"],
              5 - 2000 + summary["chips_won"].get<int>() + summary["chips_from_videos"].get<int>() +
                  summary["chips_from_spins"].get<int>() - summary["chips_spent_on_packs"].get<int>());
}

TEST_F(Autoplay, BuysAPowerPackOnlyWithChipsToSpareInPlayRisk) {
    struct Case {
        int mode, chips, packs;
    };
    // Stake 10: spare chips are above 5 x 10 + 1000.
    for (const Case& c : {Case{3, 1051, 1}, Case{3, 1050, 0}, Case{2, 5000, 0}}) {
        AutoplayChoice choice;
        choice.mode = c.mode;
        const auto summary = play(store(c.chips, 0, false), 1, choice);
        EXPECT_EQ(summary["packs_bought"], c.packs) << "mode " << c.mode << ", " << c.chips << " chips";
        EXPECT_EQ(summary["powers_bought"], c.packs);
        EXPECT_EQ(summary["chips_spent_on_packs"], 1000 * c.packs);
        EXPECT_EQ(summary["ledger_errors"], 0);
    }
}

// With no network able to show a video, the bot plays the stake it can afford and stops when it
// cannot afford the lowest.
TEST_F(Autoplay, WithoutVideosPlaysALowerStakeThenStops) {
    test_support::writeFile(folder.file("store.json"), store(30, 0, false));
    HostOptions options;
    options.headless = true;
    options.storePath = folder.file("store.json");
    options.assetDir = FARKLE_ASSET_DIR;
    options.seed = 3;
    HeadlessSession session(options, nullptr);
    session.adPlugin().apply(ScriptedAdPlugin::Instruction::AdMobUnavailable);
    session.adPlugin().apply(ScriptedAdPlugin::Instruction::UnityUnready);
    AutoplayChoice choice;
    choice.row = 5;  // 50 chips
    const auto summary = runAutoplay(session, 20, choice);
    EXPECT_EQ(summary["videos_watched"], 0);
    EXPECT_EQ(summary["ledger_errors"], 0);
    EXPECT_EQ(summary["stuck"], 0);
    ASSERT_GE(summary["games"].get<int>(), 1);
    EXPECT_EQ(summary["chips_staked"].get<int>() % 10, 0);
    EXPECT_LE(summary["chips_staked"].get<int>(), 30 + summary["chips_won"].get<int>());
    if (summary["games"].get<int>() < 20) {
        EXPECT_NE(summary["stopped"].get<std::string>().find("no video paid"), std::string::npos);
    }
}

// Level 4's highest row is 16: asked for row 18, the bot plays 16 and says so.
TEST_F(Autoplay, ReportsTheStakeRowItPlayedNotTheOneAsked) {
    AutoplayChoice choice;
    choice.level = 4;
    choice.row = 18;
    choice.earn = false;
    const auto summary = play(store(50000, 0, false), 1, choice);
    EXPECT_EQ(summary["games"], 1);
    EXPECT_EQ(summary["chips_staked"], 10000);
    EXPECT_EQ(summary["row"], 16);
}

TEST_F(Autoplay, TheSameSeedPlaysTheSameGames) {
    auto once = [&] {
        auto summary = play(store(100, 2, true), 3, AutoplayChoice{});
        for (const char* timing : {"wall_seconds", "games_per_second", "virtual_per_wall"})
            summary.erase(timing);
        return summary;
    };
    EXPECT_EQ(once(), once());
}

TEST(BalanceReport, WilsonIntervals) {
    struct Case {
        int wins, games;
        double low, high;
    };
    for (const Case& c : {Case{0, 0, 0.0, 1.0}, Case{0, 10, 0.0, 0.2775}, Case{5, 10, 0.2366, 0.7634},
                          Case{10, 10, 0.7225, 1.0}, Case{1600, 2000, 0.7820, 0.8168}}) {
        const auto interval = wilsonInterval(c.wins, c.games);
        EXPECT_NEAR(interval.low, c.low, 5e-4) << c.wins << " of " << c.games;
        EXPECT_NEAR(interval.high, c.high, 5e-4) << c.wins << " of " << c.games;
    }
}

std::vector<std::string> linesOf(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(FlushJournal, RecordsEachFlushBeforeAndAfterWithItsBalances) {
    test_support::TempDirectory folder;
    {
        JournalledFileStore store(folder.file("store.json"), folder.file("journal"));
        store.setInt("Chips_Total", 120);
        EXPECT_TRUE(store.flush());
        store.setInt("Power_Total", 3);
        store.setInt("avalableNoOfChanceToViewVideo", 6);
        EXPECT_TRUE(store.flush());
    }
    EXPECT_EQ(linesOf(folder.file("journal")),
              (std::vector<std::string>{"intent 1 120 - -", "done 1 120 - -", "intent 2 120 3 6",
                                        "done 2 120 3 6"}));
    // A flush that fails leaves its intent without a "done".
    {
        JournalledFileStore store(folder.file("missing/store.json"), folder.file("journal"));
        store.setInt("Chips_Total", 7);
        EXPECT_FALSE(store.flush());
    }
    EXPECT_EQ(linesOf(folder.file("journal")), (std::vector<std::string>{"intent 1 7 - -"}));
}

}  // namespace
