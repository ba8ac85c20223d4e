// A monkey at the table: random taps (on buttons, dice, slots and anywhere), back presses and waits,
// over many whole games in each mode, with the table's invariants checked after every step.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/log.h"
#include "game_fixture.h"

namespace {

using engine::Json;

struct MonkeyRun {
    int mode;
    std::uint32_t seed;
};

// Games a run plays: 1, or FARKLE_MONKEY_GAMES for a long run.
int gamesToPlay() {
    const char* games = std::getenv("FARKLE_MONKEY_GAMES");
    const int asked = games ? std::atoi(games) : 0;
    return asked > 0 ? asked : 1;
}

class Monkey : public GameFixture, public ::testing::WithParamInterface<MonkeyRun> {
  protected:
    // Everything a player can touch, by node name.
    std::vector<std::string> targets() const {
        std::vector<std::string> names = {"Cup",
                                          "Bank_Button",
                                          "Pause_Button",
                                          "Help_Button",
                                          "Help_Close_Button",
                                          "Notice_OK_Button",
                                          "Score_Board_Close",
                                          "Score_Board_Next",
                                          "Score_Board_Previous"};
        auto indexed = [&](const std::string& field, int count) {
            for (int i = 1; i <= count; ++i) names.push_back(field + "[" + std::to_string(i) + "]");
        };
        indexed("Dice", 6);
        indexed("Power_Icon", 4);
        // Resume and sound: the menu leaves the table and restart is the result's job here.
        indexed("Pause_Panel_Button", 2);
        indexed("Joker_Face_Button", 6);
        indexed("Farkle_Panel_Button", 2);
        for (int r = 1; r <= 6; ++r) {
            for (int c = 1; c <= 7 - r; ++c)
                names.push_back("Board_Slot[" + std::to_string(r) + "][" + std::to_string(c) + "]");
        }
        return names;
    }

    // The table's rules that hold at every moment, whatever was touched.
    void checkInvariants(const Json& s, int step) {
        int rounds = 0;
        for (int r = 1; r <= 10; ++r) rounds += s["Round_Score"][r].get<int>();
        ASSERT_EQ(s["Game_Score"].get<int>(), rounds)
            << "step " << step << ": the sheet is the sum of the rounds";
        ASSERT_GE(Power_Total, 0) << "step " << step;
        ASSERT_EQ(store_->getInt("Power_Total"), Power_Total) << "step " << step;
        const int round = s["Round_No"].get<int>();
        ASSERT_GE(round, 1);
        ASSERT_LE(round, 11);
        int open = (s["Pause_Open"].get<bool>() ? 1 : 0) + (s["Help_Open"].get<bool>() ? 1 : 0) +
                   (s["Joker_Panel_Open"].get<bool>() ? 1 : 0) +
                   (s["Farkle_Panel_Open"].get<bool>() ? 1 : 0) +
                   (isPoppupOpen && s["Notice_Mode"].get<int>() > 0 ? 1 : 0) +
                   (s["open_panel"] == "score_board" ? 1 : 0);
        ASSERT_LE(open, 1) << "step " << step << ": two panels at once";
        const int chips = store_->getInt("Chips_Total");
        // Chips change with a win at the result, or by the stake a new table on it takes.
        if (chips != lastChips_) {
            ASSERT_TRUE(s["Game_Over"].get<bool>() || chips == lastChips_ - Bet_Price)
                << "step " << step << ": chips changed outside the result";
            ASSERT_EQ(Chips_Total, chips);
            lastChips_ = chips;
        }
        for (int r = 1; r <= 6; ++r) {
            const int kept = s["Row_Kept"][r - 1].get<int>();
            ASSERT_GE(kept, 0);
            ASSERT_LE(kept, 7 - r);
        }
        if (Which_Mode == 2) {
            for (int k = 0; k < 4; ++k)
                ASSERT_EQ(s["Power_Icon"][k]["opacity"], 150) << "no power in CLASSIC";
        }
    }

    int lastChips_ = 0;
};

TEST_P(Monkey, PlaysWholeGamesWithoutBreakingTheTable) {
    const auto run = GetParam();
    const int gamesWanted = gamesToPlay();
    Which_Mode = run.mode;
    Goal = run.mode == 1 ? 0 : 6000;
    Bet_Price = run.mode == 1 ? 0 : 10;
    Win_Chips = run.mode == 1 ? 0 : 25;
    launch({}, {1136, 640}, run.seed);
    lastChips_ = store_->getInt("Chips_Total");

    std::mt19937 monkey(run.seed);
    auto percent = [&] { return std::uniform_int_distribution<int>(1, 100)(monkey); };
    auto pick = [&](const std::vector<std::string>& from) {
        return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(monkey)];
    };
    const auto anything = targets();
    const std::vector<std::string> dice = {"Dice[1]", "Dice[2]", "Dice[3]", "Dice[4]", "Dice[5]", "Dice[6]"};
    // What a player does on each panel; half the time the monkey does that, else anything.
    const std::map<std::string, std::vector<std::string>> panelButtons = {
        {"notice", {"Notice_OK_Button"}},
        {"pause", {"Pause_Panel_Button[1]", "Pause_Panel_Button[2]"}},
        {"help", {"Help_Close_Button"}},
        {"farkle", {"Farkle_Panel_Button[1]", "Farkle_Panel_Button[2]"}},
        {"joker", {"Joker_Face_Button[1]", "Joker_Face_Button[5]", "Joker_Face_Button[3]"}},
        {"score_board", {"Score_Board_Close", "Score_Board_Next", "Score_Board_Previous"}},
        {"result", {"Result_Button[2]"}},
    };
    // A kept die of the current row, to put it back.
    Json s = state();
    auto slotOfCurrentRow = [&] {
        const int row = std::max(1, s["Board_Rows_Used"].get<int>());
        const int kept = std::max(1, s["Row_Kept"][row - 1].get<int>());
        const int slot = std::uniform_int_distribution<int>(1, kept)(monkey);
        return "Board_Slot[" + std::to_string(row) + "][" + std::to_string(slot) + "]";
    };
    int logLines = 0;
    engine::setLogSink([&](std::string_view) { ++logLines; });
    int games = 0, restarts = 0, touches = 0, backs = 0, steps = 0;
    Play_Area* current = table();
    bool resultSeen = false;
    while (games < gamesWanted && steps < 20000 * gamesWanted) {
        ++steps;
        const auto panel = s["open_panel"].get<std::string>();
        const int roll = percent();
        if (roll <= 4) {
            back();
            ++backs;
        } else if (roll <= 12) {
            tapAt({std::uniform_real_distribution<float>(0, 1136)(monkey),
                   std::uniform_real_distribution<float>(0, 640)(monkey)});
            ++touches;
        } else {
            std::string name;
            const int choice = percent();
            const bool deadDieKept = s["Kept_Dead"].get<int>() > 0;
            const bool bankLit = s["Bank_Button"]["opacity"] == 255;
            if (panel != "none") {
                name = choice <= 60 ? pick(panelButtons.at(panel)) : pick(anything);
            } else if (deadDieKept && choice <= 25) {
                name = slotOfCurrentRow();
            } else if (bankLit && choice <= 25) {
                name = "Bank_Button";
            } else if (choice <= 25) {
                name = "Cup";
            } else if (choice <= 55) {
                name = pick(dice);
            } else if (choice <= 65) {
                name = slotOfCurrentRow();
            } else if (choice <= 75) {
                name = "Bank_Button";
            } else {
                name = pick(anything);
            }
            touches += tap(name) ? 1 : 0;
        }
        wait(static_cast<float>(std::uniform_int_distribution<int>(0, 45)(monkey)) * kFrame);
        // Mostly the monkey waits for the table to take touches again, as a player would; sometimes it
        // taps into the animation.
        if (percent() <= 80) {
            for (int i = 0; i < 40 && !acceptsTouches(); ++i) wait(6 * kFrame);
        }

        auto* now = table();
        if (!now && !engine_->director().inTransition()) {
            // A stray tap on the pause panel's menu or the result's first button leads to the menus,
            // as it should; the monkey sits down at a new table.
            const auto left = engine_->director().runningScene()->children().front()->typeName();
            ASSERT_TRUE(left == "Mode_Selection" || left == "Level_Screen") << "the game left for " << left;
            engine_->director().replaceScene(Play_Area::createScene());
            engine_->frame(0);
            now = table();
            resultSeen = false;
        }
        if (!now) continue;
        if (now != current) {
            // A new table: after a result that is the next game; otherwise a restart from a stray touch
            // on the pause panel.
            (resultSeen ? games : restarts) += 1;
            current = now;
            resultSeen = false;
        }
        s = state();
        if (s["open_panel"] == "result") resultSeen = true;
        checkInvariants(s, steps);
        if (HasFatalFailure()) break;
    }
    engine::setLogSink({});
    if (HasFatalFailure()) return;
    std::printf(
        "monkey: mode %d, %d games (%d restarts), %d touches, %d back presses, %d steps, %.0f virtual s\n",
        run.mode, games, restarts, touches, backs, steps, engine_->elapsedSeconds());
    EXPECT_EQ(games, gamesWanted) << "the monkey got stuck after " << steps << " steps";
}

// Two games in each mode, each its own test so that they run side by side; the seeds give games of
// 1,700-3,100 steps (seed 203 plays 14,000 before its game ends). Longer runs: FARKLE_MONKEY_GAMES=N
// plays N games a seed (scripts/soak.sh monkey N).
INSTANTIATE_TEST_SUITE_P(Modes, Monkey,
                         ::testing::Values(MonkeyRun{1, 101}, MonkeyRun{1, 102}, MonkeyRun{2, 202},
                                           MonkeyRun{2, 205}, MonkeyRun{3, 303}, MonkeyRun{3, 304}),
                         [](const auto& p) {
                             return "mode" + std::to_string(p.param.mode) + "_seed" + std::to_string(p.param.seed);
                         });

}  // namespace
