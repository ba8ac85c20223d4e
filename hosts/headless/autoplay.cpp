#include "hosts/headless/autoplay.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/node.h"
#include "hosts/headless/session.h"

namespace {

constexpr float kPoll = 0.1f;          // seconds between looks at the table while it is busy
constexpr float kAfterTap = 0.05f;     // a short pause after each tap, as a quick player would
constexpr float kGameLimit = 1800.0f;  // virtual seconds; a game that takes longer is stuck

struct ThrownDie {
    int index = 0;  // 1-6
    int face = 0;   // 1-7
};

struct Tally {
    int games = 0, wins = 0, losses = 0;
    long long scoreSum = 0;
    int maxScore = 0;
    int farkles = 0, freeRolls = 0, banks = 0, powersUsed = 0, stuck = 0;
    long long chipsStaked = 0, chipsWon = 0;
    int savedChips = 0;
    int ledgerErrors = 0;  // times the saved balance was not the start less the stakes plus the wins
    std::string stopped;   // why the bot stopped before its games were played, or empty
};

int intAt(const engine::Json& state, const char* table, const char* field) {
    auto t = state.find(table);
    if (t == state.end() || !t->is_object()) return 0;
    auto f = t->find(field);
    if (f == t->end()) return 0;
    if (f->is_boolean()) return f->get<bool>() ? 1 : 0;
    return f->is_number() ? f->get<int>() : 0;
}

std::string textAt(const engine::Json& state, const char* table, const char* field) {
    auto t = state.find(table);
    if (t == state.end() || !t->is_object()) return {};
    auto f = t->find(field);
    return f != t->end() && f->is_string() ? f->get<std::string>() : std::string();
}

int roundScore(const engine::Json& state) {
    const auto& t = state["table"];
    int round = t.value("Round_No", 0);
    auto rs = t.find("Round_Score");
    if (rs == t.end() || !rs->is_array() || round < 0 || static_cast<std::size_t>(round) >= rs->size()) return 0;
    return (*rs)[static_cast<std::size_t>(round)].get<int>();
}

// The dice of a throw that score when kept: a straight or three pairs keep all six; otherwise every
// face thrown three times or more, and the 1s and 5s.
std::vector<ThrownDie> scoringDice(const std::vector<ThrownDie>& dice) {
    std::array<int, 8> count{};
    for (const auto& d : dice) ++count[static_cast<std::size_t>(d.face)];
    if (dice.size() == 6) {
        bool straight = std::all_of(count.begin() + 1, count.begin() + 7, [](int c) { return c == 1; });
        int pairs = static_cast<int>(std::count(count.begin() + 1, count.begin() + 7, 2));
        if (straight || pairs == 3) return dice;
    }
    std::vector<ThrownDie> keep;
    for (const auto& d : dice) {
        auto c = count[static_cast<std::size_t>(d.face)];
        if (c >= 3 || d.face == 1 || d.face == 5) keep.push_back(d);
    }
    return keep;
}

// The joker face that helps the dice already thrown most: completing a run if one is two-strong,
// else a 1.
int bestJokerFace(const std::vector<ThrownDie>& others) {
    std::array<int, 8> count{};
    for (const auto& d : others) ++count[static_cast<std::size_t>(d.face)];
    int best = 1;
    for (int f = 6; f >= 2; --f) {
        if (count[static_cast<std::size_t>(f)] >= 2 && (f * 100 > 100 * count[1])) best = f;
    }
    return best;
}

class Bot {
public:
    Bot(HeadlessSession& s, const AutoplayChoice& choice)
        : s_(s), choice_(choice), gameStart_(s.engine().elapsedSeconds()) {}

    Tally play(int games) {
        while (tally_.games < games) {
            if (!playOneStep()) break;
        }
        tally_.savedChips = savedChips();
        return tally_;
    }

private:
    bool offered(const std::string& name) const {
        const auto* n = s_.visibleNamed(name);
        return n && n->opacity() == 255;
    }

    bool tap(const std::string& name) {
        auto centre = s_.centreOfNamed(name);
        if (!centre) return false;
        s_.tap(*centre);
        s_.wait(kAfterTap);
        return true;
    }

    std::vector<ThrownDie> thrownDice(int count) const {
        std::vector<ThrownDie> dice;
        for (int i = 1; i <= count; ++i) {
            const auto* die = s_.visibleNamed("Dice[" + std::to_string(i) + "]");
            if (die) dice.push_back({i, die->tag()});
        }
        return dice;
    }

    void countSounds(const engine::Json& state) {
        for (const auto& sound : state["sounds"]) {
            const auto& name = sound.get_ref<const std::string&>();
            if (name == "farkle.mp3") ++tally_.farkles;
            if (name == "free_roll.mp3") ++tally_.freeRolls;
        }
    }

    void countPowers(const engine::Json& state) {
        int powers = state["globals"].value("Power_Total", 0);
        if (lastPowers_ >= 0 && powers < lastPowers_) tally_.powersUsed += lastPowers_ - powers;
        lastPowers_ = powers;
    }

    int savedChips() const { return s_.engine().store().getInt("Chips_Total"); }

    // The saved balance must always be the start less every stake taken plus every win paid.
    void checkLedger(const char* moment) {
        if (!ledgerStarted_) return;
        const long long expected = startChips_ - tally_.chipsStaked + tally_.chipsWon;
        if (savedChips() == expected) return;
        ++tally_.ledgerErrors;
        engine::log("autoplay: game %d, %s: %d chips saved, %lld expected", tally_.games + 1, moment, savedChips(),
                    expected);
    }

    bool stop(std::string why) {
        engine::log("autoplay: stopping: %s", why.c_str());
        tally_.stopped = std::move(why);
        return false;
    }

    // The way to the table, as a player goes it: play on the home screen, the chosen mode, and for
    // the staked modes the level and the stake row, then start.
    bool walkMenus(const engine::Json& state) {
        const auto scene = state.value("scene", "");
        if (scene == "SplashScreen") return idle();
        if (scene == "Main_Scrren") {
            if (state["Main_Scrren"].value("Touch_Lock", true)) return idle();
            tap("Play_Button");
            s_.wait(1.6f);
            return true;
        }
        if (scene == "Mode_Selection") {
            if (!ledgerStarted_) {
                ledgerStarted_ = true;
                startChips_ = savedChips();
            }
            tap("Mode_Button[" + std::to_string(choice_.mode) + "]");
            s_.wait(0.7f);
            return true;
        }
        if (scene == "Level_Screen") return chooseStake(state);
        return stop("the bot does not know the screen " + scene);
    }

    bool chooseStake(const engine::Json& state) {
        const auto& level = state["Level_Screen"];
        const auto& globals = state["globals"];
        if (globals.value("Bet_Level", 0) != choice_.level) {
            auto box = s_.centreOfImage("Level_pop.png", choice_.level);
            if (!box) return stop("no level box " + std::to_string(choice_.level));
            s_.tap(*box);
            s_.wait(0.8f);
            return true;
        }
        const int highest = globals["MAX_Bat"][static_cast<std::size_t>(choice_.level)].get<int>();
        const int row = std::min(choice_.row, highest);
        if (level.value("Bet_Row", 0) != row) {
            // The drag rule gives row r at (highest - r + 1) steps of 360 / highest from the slider's end.
            auto knob = s_.centreOfNamed("Bet_Knob");
            if (!knob) return stop("no stake knob");
            const float knobX = level["Bet_Knob"]["position"][0].get<float>();
            const float targetX = 730.0f - static_cast<float>(highest - row + 1) * 360.0f / static_cast<float>(highest);
            s_.drag(*knob, {knob->x + targetX - knobX, knob->y}, 0.3f);
            s_.wait(kAfterTap);
            return true;
        }
        const int stake = level.value("Stake", 0);
        const int chips = globals.value("Chips_Total", 0);
        tap("Start_Button");
        if (chips < stake) {
            s_.wait(1.0f);
            const auto now = s_.snapshot(false).value("scene", "");
            if (now == "Level_Screen") {
                return stop("the chips ran short (" + std::to_string(chips) + " for a stake of " +
                            std::to_string(stake) + ") and there is no chip shop yet");
            }
            return true;
        }
        tally_.chipsStaked += stake;
        checkLedger("stake taken");
        s_.wait(0.7f);
        gameStart_ = s_.engine().elapsedSeconds();
        return true;
    }

    // One decision; false when the bot has to give up.
    bool playOneStep() {
        if (s_.engine().elapsedSeconds() - gameStart_ > kGameLimit) {
            auto state = s_.snapshot(false);
            const auto t = state.contains("table") ? state["table"] : engine::Json::object();
            engine::log("autoplay: game %d is stuck (%s, panel %s, round %d, pickable %d, touches %s); giving up",
                        tally_.games + 1, state.value("scene", "?").c_str(), t.value("open_panel", "?").c_str(),
                        t.value("Round_No", 0), t.value("Dice_Pickable", false) ? 1 : 0,
                        s_.acceptsTouches() ? "on" : "off");
            ++tally_.stuck;
            return false;
        }
        if (!s_.acceptsTouches()) {
            s_.wait(kPoll);
            return true;
        }
        auto state = s_.snapshot(true);
        countSounds(state);
        countPowers(state);
        if (state.value("scene", "") != "Play_Area") return walkMenus(state);
        auto panel = textAt(state, "table", "open_panel");
        if (panel == "score_board") return tap("Score_Board_Close") || idle();
        if (panel == "help") return tap("Help_Close_Button") || idle();
        if (panel == "notice") return tap("Notice_OK_Button") || idle();
        if (panel == "pause") return tap("Pause_Panel_Button[1]") || idle();
        if (panel == "farkle") {
            bool save = state["globals"].value("Power_Total", 0) > 0;
            return tap(save ? "Farkle_Panel_Button[1]" : "Farkle_Panel_Button[2]") || idle();
        }
        if (panel == "joker") {
            auto others = thrownDice(6);
            std::erase_if(others, [](const ThrownDie& d) { return d.face == 7; });
            return tap("Joker_Face_Button[" + std::to_string(bestJokerFace(others)) + "]") || idle();
        }
        if (panel == "result") return finishGame(state);
        if (intAt(state, "table", "Round_No") >= 11) return idle();
        return playTurn(state);
    }

    bool idle() {
        s_.wait(kPoll);
        return true;
    }

    bool finishGame(const engine::Json& state) {
        int score = intAt(state, "table", "Game_Score");
        int goal = state["globals"].value("Goal", 0);
        ++tally_.games;
        (score >= goal ? tally_.wins : tally_.losses) += 1;
        tally_.scoreSum += score;
        tally_.maxScore = std::max(tally_.maxScore, score);
        if (score >= goal) tally_.chipsWon += state["globals"].value("Win_Chips", 0);
        checkLedger("result");
        gameStart_ = s_.engine().elapsedSeconds();
        // Back through the menus, so every game takes its stake anew.
        tap("Result_Button[1]");
        s_.wait(1.5f);
        return true;
    }

    bool playTurn(const engine::Json& state) {
        int toThrow = intAt(state, "table", "Dice_To_Throw");
        bool pickable = intAt(state, "table", "Dice_Pickable") != 0;
        if (pickable) {
            auto dice = thrownDice(std::max(toThrow, 1));
            for (const auto& d : dice) {
                if (d.face == 7) {
                    planned_ = false;  // the joker's face is chosen on its panel; plan again after
                    return tap("Dice[" + std::to_string(d.index) + "]") || idle();
                }
            }
            // The dice to keep are chosen once, from the whole throw: keeping them one by one changes
            // what is left on the felt, and a straight or a triple only shows in the whole throw.
            if (!planned_) {
                plan_.clear();
                for (const auto& d : scoringDice(dice)) plan_.push_back(d.index);
                planned_ = true;
            }
            while (!plan_.empty()) {
                auto name = "Dice[" + std::to_string(plan_.front()) + "]";
                plan_.erase(plan_.begin());
                if (s_.visibleNamed(name)) return tap(name) || idle();
            }
        }

        // Nothing more to keep from this throw: a power, the bank or the cup.
        int points = roundScore(state) + intAt(state, "table", "Pick_Points");
        int left = intAt(state, "table", "Dice_Left");
        bool havePowers = state["globals"].value("Power_Total", 0) > 0;
        bool thrownThisTurn = intAt(state, "table", "Board_Rows_Used") > 0;
        if (thrownThisTurn && havePowers && offered("Power_Icon[1]") && points >= 300) {
            ++tally_.banks;
            return tap("Power_Icon[1]") || idle();
        }
        if (thrownThisTurn && havePowers && offered("Power_Icon[3]")) return tap("Power_Icon[3]") || idle();
        if (thrownThisTurn && offered("Bank_Button") && (left <= 2 || points >= 1000)) {
            ++tally_.banks;
            return tap("Bank_Button") || idle();
        }
        if (havePowers && !thrownThisTurn && offered("Power_Icon[2]")) return tap("Power_Icon[2]") || idle();
        tap("Cup");
        planned_ = false;
        // The dice fly and are tested about two seconds after the tap.
        s_.wait(1.0f);
        return true;
    }

    HeadlessSession& s_;
    AutoplayChoice choice_;
    Tally tally_;
    bool ledgerStarted_ = false;
    long long startChips_ = 0;
    int lastPowers_ = -1;
    std::vector<int> plan_;  // dice of the current throw still to keep
    bool planned_ = false;
    double gameStart_;  // virtual seconds at the start of the game being played
};

}  // namespace

engine::Json runAutoplay(HeadlessSession& session, int games, const AutoplayChoice& choice) {
    auto started = std::chrono::steady_clock::now();
    auto tally = Bot(session, choice).play(games);
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    engine::Json summary = {
        {"games", tally.games},
        {"wins", tally.wins},
        {"losses", tally.losses},
        {"mean_Game_Score", tally.games ? static_cast<double>(tally.scoreSum) / tally.games : 0.0},
        {"max_Game_Score", tally.maxScore},
        {"farkles", tally.farkles},
        {"free_rolls", tally.freeRolls},
        {"banks", tally.banks},
        {"powers_used", tally.powersUsed},
        {"stuck", tally.stuck},
        {"mode", choice.mode},
        {"level", choice.level},
        {"row", choice.row},
        {"chips_staked", tally.chipsStaked},
        {"chips_won", tally.chipsWon},
        {"saved_chips", tally.savedChips},
        {"ledger_errors", tally.ledgerErrors},
        {"stopped", tally.stopped.empty() ? engine::Json(nullptr) : engine::Json(tally.stopped)},
        {"virtual_seconds", session.engine().elapsedSeconds()},
        {"wall_seconds", wall},
        {"games_per_second", wall > 0 ? tally.games / wall : 0.0},
    };
    return summary;
}
