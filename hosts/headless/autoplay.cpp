#include "hosts/headless/autoplay.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/globals.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/particles.h"
#include "hosts/headless/bot_view.h"
#include "hosts/headless/session.h"
#include "hosts/headless/turn_policy.h"
#include "screens/level_screen.h"

namespace {

constexpr float kPoll = 0.1f;          // seconds between looks at the table while it is busy
constexpr float kAfterTap = 0.05f;     // a short pause after each tap, as a quick player would
constexpr float kGameLimit = 1800.0f;  // virtual seconds; a game that takes longer is stuck

// The power pack the bot buys: the first, one power for 1000 chips.
constexpr int kPackPowers = 1;
constexpr int kPackPrice = 1000;
// It buys while it holds fewer powers than one game can spend (each power once a game).
constexpr int kPowersWanted = 4;
// ... and while its chips exceed this many stakes plus the pack's price.
constexpr int kStakesKept = 5;
// A shop visit gives up after this many videos in a row that paid nothing.
constexpr int kFailedVideosPerVisit = 3;
// Visits to the shop in a row that left the chips short before the bot stops for good.
constexpr int kFruitlessVisits = 3;

struct Tally {
    int games = 0, wins = 0, losses = 0;
    long long scoreSum = 0;
    double scoreSquares = 0;
    int maxScore = 0;
    int farkles = 0, freeRolls = 0, banks = 0, stuck = 0;
    long long chipsStaked = 0, chipsWon = 0;
    long long chipsFromVideos = 0, chipsFromSpins = 0, chipsOnPacks = 0;
    int videosWatched = 0, hourOffVideos = 0, spins = 0, packsBought = 0;
    int powersBought = 0, powersWon = 0, powersSpent = 0;
    int savedChips = 0, savedPowers = 0;
    int stakeRow = 0;      // the stake row of the last stake taken (0: none was)
    int ledgerErrors = 0;  // times a saved balance was not what the ledger says
    int viewMismatches = 0;
    std::string stopped;  // why the bot stopped before its games were played, or empty
};

// The first whole number in `text` after `from`, or 0.
int numberIn(const std::string& text, std::size_t from = 0) {
    const auto at = text.find_first_of("0123456789", from);
    return at == std::string::npos ? 0 : std::atoi(text.c_str() + at);
}

// The spin wheel's result text: "YOU WON ! \n 75" (chips), "YOU WON ! \n X3" (powers) or
// "YOU WON !\nX1 +      50 " (a power and chips).
struct SpinPrize {
    int chips = 0, powers = 0;
};
SpinPrize prizeOf(const std::string& text) {
    const auto x = text.find('X');
    if (x == std::string::npos) return {numberIn(text), 0};
    const auto plus = text.find('+', x);
    if (plus == std::string::npos) return {0, numberIn(text, x)};
    return {numberIn(text, plus), numberIn(text, x)};
}

std::string indexed(const char* field, int index) {
    return std::string(field) + "[" + std::to_string(index) + "]";
}

class Bot {
  public:
    Bot(HeadlessSession& s, const AutoplayChoice& choice)
        : s_(s),
          choice_(choice),
          policy_(choice.optimal ? makeOptimalPolicy() : makeHeuristicPolicy()),
          gameStart_(s.engine().elapsedSeconds()) {}

    Tally play(int games) {
        while (tally_.games < games) {
            if (!playOneStep()) break;
        }
        tally_.savedChips = savedChips();
        tally_.savedPowers = savedPowers();
        return tally_;
    }

  private:
    bool tap(const BotView& view, const std::string& name) {
        auto centre = view.centreOf(name);
        if (!centre) return false;
        s_.tap(*centre);
        s_.wait(kAfterTap);
        return true;
    }

    std::vector<ThrownDie> thrownDice(const BotView& view, int count) const {
        std::vector<ThrownDie> dice;
        for (int i = 1; i <= count; ++i) {
            const auto* die = view.named(indexed("Dice", i));
            if (die) dice.push_back({i, die->tag()});
        }
        return dice;
    }

    void countPowers() {
        if (lastPowers_ >= 0 && Power_Total < lastPowers_) tally_.powersSpent += lastPowers_ - Power_Total;
        lastPowers_ = Power_Total;
    }

    int savedChips() const { return s_.engine().store().getInt("Chips_Total"); }
    int savedPowers() const { return s_.engine().store().getInt("Power_Total"); }

    // The saved balances must always be the start with every change the bot saw made to them.
    void checkLedger(const char* moment) {
        if (!ledgerStarted_) return;
        const long long chips = startChips_ - tally_.chipsStaked + tally_.chipsWon + tally_.chipsFromVideos +
                                tally_.chipsFromSpins - tally_.chipsOnPacks;
        const long long powers = startPowers_ + tally_.powersBought + tally_.powersWon - tally_.powersSpent;
        if (savedChips() != chips) {
            ++tally_.ledgerErrors;
            engine::log("autoplay: game %d, %s: %d chips saved, %lld expected", tally_.games + 1, moment,
                        savedChips(), chips);
        }
        if (savedPowers() != powers) {
            ++tally_.ledgerErrors;
            engine::log("autoplay: game %d, %s: %d powers saved, %lld expected", tally_.games + 1, moment,
                        savedPowers(), powers);
        }
    }

    bool stop(std::string why) {
        engine::log("autoplay: stopping: %s", why.c_str());
        tally_.stopped = std::move(why);
        return false;
    }

    bool idle() {
        s_.wait(kPoll);
        return true;
    }

    // The full dump of the same moment, against the view (tests); also drains the dump's records.
    void verify(const BotView& view) {
        const auto dump = s_.snapshot(true);
        for (const auto& difference : view.differencesFrom(dump)) {
            if (++tally_.viewMismatches <= 10)
                engine::log("autoplay: view and dump differ: %s", difference.c_str());
        }
    }

    // ---- the menus ------------------------------------------------------------------------------------

    // The way to the table, as a player goes it: play on the home screen, the chosen mode, and for
    // the staked modes the level and the stake row, then start. The economy screens on the way.
    bool walkMenus(const BotView& view) {
        const auto screen = view.screen();
        if (screen == "SplashScreen") return idle();
        if (screen == "Main_Scrren") return pressPlay(view);
        if (screen == "Mode_Selection") return chooseMode(view);
        if (screen == "Level_Screen") return chooseStake(view);
        if (screen == "Shop_Screen") return inShop(view);
        if (screen == "Power_Screen") return inPowerPacks(view);
        if (screen == "Daily_Coin") return atWheel(view);
        return stop("the bot does not know the screen " + std::string(screen));
    }

    // Play takes no taps during the home screen's lock; a tap that took starts the play burst.
    bool pressPlay(const BotView& view) {
        const auto centre = view.centreOf("Play_Button");
        if (centre) s_.tap(*centre);
        const auto* burst = dynamic_cast<const engine::ParticleSystem*>(view.named("Burst"));
        if (!centre || !burst || !burst->isActive()) return idle();
        s_.wait(kAfterTap);
        s_.wait(1.6f);
        return true;
    }

    bool spinReady() const {
        if (isSpinEnable) return true;
        return nextSpinTime != 0 && nextSpinTime <= s_.engine().clock().nowMs();
    }

    bool chooseMode(const BotView& view) {
        if (!ledgerStarted_) {
            ledgerStarted_ = true;
            startChips_ = savedChips();
            startPowers_ = savedPowers();
        }
        if (choice_.earn && isSpinEnable && !spinTried_) {
            spinTried_ = true;
            return tap(view, "Spin_Button") || idle();
        }
        tap(view, indexed("Mode_Button", choice_.mode));
        s_.wait(0.7f);
        return true;
    }

    int stakeRowWanted() const {
        const int highest = MAX_Bat[static_cast<std::size_t>(choice_.level)];
        return std::min({choice_.row, highest, rowCap_});
    }

    bool chooseStake(const BotView& view) {
        if (Bet_Level != choice_.level) {
            const auto box = view.centreOf(indexed("Level_Box", choice_.level));
            if (!box) return stop("no level box " + std::to_string(choice_.level));
            s_.tap(*box);
            s_.wait(0.8f);
            return true;
        }
        const int highest = MAX_Bat[static_cast<std::size_t>(choice_.level)];
        const int row = stakeRowWanted();
        if (view.stakeRow() != row) {
            // The drag rule gives row r at (highest - r + 1) steps of 360 / highest from the slider's end.
            auto knob = view.centreOf("Bet_Knob");
            if (!knob) return stop("no stake knob");
            const float targetX =
                730.0f - static_cast<float>(highest - row + 1) * 360.0f / static_cast<float>(highest);
            s_.drag(*knob, {knob->x + targetX - view.knobX(), knob->y}, 0.3f);
            s_.wait(kAfterTap);
            return true;
        }
        const int stake = Level_Screen::stakeAt(row, choice_.level);
        if (choice_.earn) {
            if (!spinTried_ && !spinVisit_ && spinReady()) {
                // The spin is taken on the mode screen, which shows it ready.
                spinVisit_ = true;
                return tap(view, "Back_Button") || idle();
            }
            if (wantsPack(stake)) {
                packTried_ = true;
                return tap(view, "Power_Button") || idle();
            }
        }
        if (Chips_Total < stake) return shortOfChips(view, stake);
        tap(view, "Start_Button");
        tally_.chipsStaked += stake;
        tally_.stakeRow = view.stakeRow();
        fruitlessVisits_ = 0;
        checkLedger("stake taken");
        s_.wait(0.7f);
        gameStart_ = s_.engine().elapsedSeconds();
        return true;
    }

    bool wantsPack(int stake) const {
        return choice_.mode == 3 && !packTried_ &&
               Power_Total<kPowersWanted&& static_cast<long long>(Chips_Total)> static_cast<long long>(
                   kStakesKept) *
                       stake +
                   kPackPrice;
    }

    // Start with too few chips opens the chip shop; after a shop visit that left the chips short,
    // the highest stake the chips cover.
    bool shortOfChips(const BotView& view, int stake) {
        if (!choice_.earn) {
            tap(view, "Start_Button");
            s_.wait(1.0f);
            if (BotView(s_).screen() == "Level_Screen") {
                return stop("the chips ran short (" + std::to_string(Chips_Total) + " for a stake of " +
                            std::to_string(stake) + ") and the bot does not earn");
            }
            return true;
        }
        if (!shopTried_) {
            shopTried_ = true;
            wantedChips_ = stake;
            failedVideos_ = 0;
            tap(view, "Start_Button");
            return true;
        }
        int row = stakeRowWanted();
        while (row > 1 && Level_Screen::stakeAt(row, choice_.level) > Chips_Total) --row;
        if (Level_Screen::stakeAt(row, choice_.level) <= Chips_Total) {
            engine::log("autoplay: game %d: %d chips, playing row %d instead", tally_.games + 1, Chips_Total,
                        row);
            rowCap_ = row;
            return true;
        }
        if (++fruitlessVisits_ >= kFruitlessVisits) {
            return stop("the chips ran short (" + std::to_string(Chips_Total) + " for the lowest stake of " +
                        std::to_string(Level_Screen::stakeAt(1, choice_.level)) + ") and no video paid");
        }
        // Nothing affordable: wait a while (the reward timer runs on) and try the shop again.
        shopTried_ = false;
        s_.wait(600.0f);
        return true;
    }

    // The chip shop: chip videos while the stake is not covered, the hour-off videos once the
    // period's chances are used; closes when covered or when videos stop paying.
    bool inShop(const BotView& view) {
        noteVideoOutcome(view);
        const bool covered = Chips_Total >= wantedChips_ || failedVideos_ >= kFailedVideosPerVisit;
        if (isPoppupOpen && view.named("Watch_Now_Button")) {
            if (covered) return tap(view, "Offer_Cancel_Button") || idle();
            chipsVideo_ = view.textOf("Offer_Text").find("chips") != std::string::npos;
            timerBefore_ = nextRewardAdTime;
            const auto button = view.centreOf("Watch_Now_Button");
            if (!button) return idle();
            s_.tap(*button);
            // The loading overlay shows once the button took the tap (a video no network has ends
            // it by the next frame).
            videoPending_ = BotView(s_).named("Loading_Box") != nullptr;
            s_.wait(kAfterTap);
            return true;
        }
        if (view.named("Loading_Box")) return idle();
        if (view.shown("Reward_Popup_Layer")) {
            if (!covered && view.shown("Watch_Again_Button"))
                return tap(view, "Watch_Again_Button") || idle();
            if (!covered && view.shown("Hour_Off_Button")) return tap(view, "Hour_Off_Button") || idle();
            return tap(view, "Reward_Close_Button") || idle();
        }
        if (covered) {
            if (Chips_Total >= wantedChips_) rowCap_ = 18;
            return tap(view, "Close_Button") || idle();
        }
        return tap(view, "Watch_Button") || idle();
    }

    // A video the bot asked for has ended: a chips video shows its amount on the reward popup, an
    // hour-off video moves the reward timer; anything else paid nothing.
    void noteVideoOutcome(const BotView& view) {
        if (!videoPending_ || view.named("Loading_Box")) return;
        videoPending_ = false;
        const auto message = view.shown("Reward_Popup_Layer") ? view.textOf("Reward_Message") : std::string();
        if (chipsVideo_ && message.find("COINS") != std::string::npos) {
            ++tally_.videosWatched;
            tally_.chipsFromVideos += numberIn(message);
            checkLedger("chip video");
        } else if (!chipsVideo_ && nextRewardAdTime != timerBefore_) {
            ++tally_.hourOffVideos;
        } else {
            ++failedVideos_;
        }
    }

    bool inPowerPacks(const BotView& view) {
        if (!packBought_) {
            packBought_ = true;
            // The rule that brought the bot here leaves the chips for the pack: it must be paid for.
            if (tap(view, "Buy_Button[1]")) {
                ++tally_.packsBought;
                tally_.chipsOnPacks += kPackPrice;
                tally_.powersBought += kPackPowers;
                lastPowers_ = Power_Total;
                checkLedger("power pack");
            }
            return true;
        }
        return tap(view, "Close_Button") || idle();
    }

    bool atWheel(const BotView& view) {
        if (view.shown("Result_Popup_Layer")) {
            if (spinning_) {
                spinning_ = false;
                const auto prize = prizeOf(view.textOf("Result_Text"));
                ++tally_.spins;
                tally_.chipsFromSpins += prize.chips;
                tally_.powersWon += prize.powers;
                lastPowers_ = Power_Total;
                checkLedger("spin");
            }
            return tap(view, "Close_Button") || idle();
        }
        if (view.shown("Wheel_Layer") && !spinning_) {
            spinning_ = true;
            return tap(view, "Spin_Button") || idle();
        }
        return idle();
    }

    // ---- the table ------------------------------------------------------------------------------------

    // One decision; false when the bot has to give up.
    bool playOneStep() {
        if (s_.engine().elapsedSeconds() - gameStart_ > kGameLimit) {
            const BotView view(s_);
            const auto& t = view.table();
            engine::log(
                "autoplay: game %d is stuck (%s, panel %s, round %d, pickable %d, touches %s); giving up",
                tally_.games + 1, std::string(view.screen()).c_str(), t ? t->open_panel : "?",
                t ? t->Round_No : 0, t && t->Dice_Pickable ? 1 : 0, s_.acceptsTouches() ? "on" : "off");
            ++tally_.stuck;
            return false;
        }
        if (!s_.acceptsTouches()) return idle();
        const BotView view(s_);
        if (choice_.verifyView) verify(view);
        countPowers();
        if (!view.table()) return walkMenus(view);
        const auto& table = *view.table();
        const std::string_view panel = table.open_panel;
        if (panel == "score_board") return tap(view, "Score_Board_Close") || idle();
        if (panel == "help") return tap(view, "Help_Close_Button") || idle();
        if (panel == "notice") return tap(view, "Notice_OK_Button") || idle();
        if (panel == "pause") return tap(view, "Pause_Panel_Button[1]") || idle();
        if (panel == "farkle") {
            bool save = policy_->takesSecondChance(situation(view, table));
            return tap(view, save ? "Farkle_Panel_Button[1]" : "Farkle_Panel_Button[2]") || idle();
        }
        if (panel == "joker") {
            auto others = thrownDice(view, 6);
            std::erase_if(others, [](const ThrownDie& d) { return d.face == 7; });
            return tap(view, indexed("Joker_Face_Button", policy_->jokerFace(situation(view, table), others))) ||
                   idle();
        }
        if (panel == "result") return finishGame(view, table);
        if (table.Round_No >= 11) return idle();
        return playTurn(view, table);
    }

    bool finishGame(const BotView& view, const Play_Area::Turn_Facts& table) {
        const int score = table.Game_Score;
        ++tally_.games;
        (score >= Goal ? tally_.wins : tally_.losses) += 1;
        tally_.scoreSum += score;
        tally_.scoreSquares += static_cast<double>(score) * score;
        tally_.maxScore = std::max(tally_.maxScore, score);
        tally_.farkles += table.Farkle_Count;
        tally_.freeRolls += table.Free_Roll_Count;
        if (score >= Goal) tally_.chipsWon += Win_Chips;
        checkLedger("result");
        gameStart_ = s_.engine().elapsedSeconds();
        spinTried_ = spinVisit_ = packTried_ = packBought_ = shopTried_ = false;
        rowCap_ = 18;
        // Back through the menus, so every game takes its stake anew.
        tap(view, "Result_Button[1]");
        s_.wait(1.5f);
        return true;
    }

    bool playTurn(const BotView& view, const Play_Area::Turn_Facts& table) {
        if (table.Dice_Pickable) {
            auto dice = thrownDice(view, std::max(table.Dice_To_Throw, 1));
            for (const auto& d : dice) {
                if (d.face == 7) {
                    planned_ = false;  // the joker's face is chosen on its panel; plan again after
                    return tap(view, indexed("Dice", d.index)) || idle();
                }
            }
            // The dice to keep are chosen once, from the whole throw: keeping them one by one changes
            // what is left on the felt, and a straight or a triple only shows in the whole throw.
            if (!planned_) {
                plan_ = policy_->diceToKeep(situation(view, table), dice);
                planned_ = true;
            }
            while (!plan_.empty()) {
                auto name = indexed("Dice", plan_.front());
                plan_.erase(plan_.begin());
                if (view.named(name)) return tap(view, name) || idle();
            }
        }

        // Nothing more to keep from this throw: a power, the bank or the cup.
        switch (policy_->nextMove(situation(view, table))) {
            case TableMove::Double:
                ++tally_.banks;
                return tap(view, "Power_Icon[1]") || idle();
            case TableMove::FreeRoll:
                return tap(view, "Power_Icon[3]") || idle();
            case TableMove::Bank:
                ++tally_.banks;
                return tap(view, "Bank_Button") || idle();
            case TableMove::Joker:
                return tap(view, "Power_Icon[2]") || idle();
            case TableMove::Wait:
                return idle();
            case TableMove::Throw:
                break;
        }
        tap(view, "Cup");
        planned_ = false;
        // The dice fly and are tested about two seconds after the tap.
        s_.wait(1.0f);
        return true;
    }

    TableSituation situation(const BotView& view, const Play_Area::Turn_Facts& table) const {
        TableSituation situation;
        situation.facts = table;
        situation.goal = Goal;
        situation.mode = Which_Mode;
        situation.powerStock = Power_Total;
        situation.bankLit = view.lit("Bank_Button");
        situation.doubleLit = view.lit("Power_Icon[1]");
        situation.jokerLit = view.lit("Power_Icon[2]");
        situation.freeRollLit = view.lit("Power_Icon[3]");
        return situation;
    }

    HeadlessSession& s_;
    AutoplayChoice choice_;
    std::unique_ptr<TurnPolicy> policy_;
    Tally tally_;
    bool ledgerStarted_ = false;
    long long startChips_ = 0, startPowers_ = 0;
    int lastPowers_ = -1;
    std::vector<int> plan_;  // dice of the current throw still to keep
    bool planned_ = false;
    double gameStart_;  // virtual seconds at the start of the game being played

    // ---- the economy, per game --------------------------------------------------------------------------
    bool spinTried_ = false;   // the free spin was taken (or tried) on the way to this game
    bool spinVisit_ = false;   // the bot went back to the mode screen for it
    bool spinning_ = false;    // the wheel's spin button was pressed; the prize is still to come
    bool packTried_ = false;   // the power packs were opened on the way to this game
    bool packBought_ = false;  // ... and a pack was bought there
    bool shopTried_ = false;   // the chip shop was visited for this game's stake
    int wantedChips_ = 0;      // the stake the shop visit is for
    int failedVideos_ = 0;     // videos of this visit that paid nothing
    int fruitlessVisits_ = 0;  // shop visits in a row that left the chips short
    int rowCap_ = 18;          // the highest row the chips allow after a fruitless visit
    bool videoPending_ = false;
    bool chipsVideo_ = false;  // the pending video is a chips video (else an hour off)
    std::int64_t timerBefore_ = 0;
};

// Of Game_Score over the games played (the population's, 0 for fewer than two games).
double standardDeviation(const Tally& tally) {
    if (tally.games < 2) return 0.0;
    const double mean = static_cast<double>(tally.scoreSum) / tally.games;
    return std::sqrt(std::max(0.0, tally.scoreSquares / tally.games - mean * mean));
}

}  // namespace

engine::Json runAutoplay(HeadlessSession& session, int games, const AutoplayChoice& choice) {
    auto started = std::chrono::steady_clock::now();
    const double virtualStart = session.engine().elapsedSeconds();
    auto tally = Bot(session, choice).play(games);
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const double virtualSeconds = session.engine().elapsedSeconds() - virtualStart;
    engine::Json summary = {
        {"games", tally.games},
        {"wins", tally.wins},
        {"losses", tally.losses},
        {"mean_Game_Score", tally.games ? static_cast<double>(tally.scoreSum) / tally.games : 0.0},
        {"sd_Game_Score", standardDeviation(tally)},
        {"max_Game_Score", tally.maxScore},
        {"farkles", tally.farkles},
        {"free_rolls", tally.freeRolls},
        {"banks", tally.banks},
        {"stuck", tally.stuck},
        {"mode", choice.mode},
        {"level", choice.level},
        // The row played, which the level's highest row or the chips may have lowered from the one asked.
        {"row", tally.stakeRow ? engine::Json(tally.stakeRow) : engine::Json(nullptr)},
        {"chips_staked", tally.chipsStaked},
        {"chips_won", tally.chipsWon},
        {"chips_from_videos", tally.chipsFromVideos},
        {"chips_from_spins", tally.chipsFromSpins},
        {"chips_spent_on_packs", tally.chipsOnPacks},
        {"videos_watched", tally.videosWatched},
        {"hour_off_videos", tally.hourOffVideos},
        {"spins", tally.spins},
        {"packs_bought", tally.packsBought},
        {"powers_bought", tally.powersBought},
        {"powers_won", tally.powersWon},
        {"powers_spent", tally.powersSpent},
        {"saved_chips", tally.savedChips},
        {"saved_powers", tally.savedPowers},
        {"ledger_errors", tally.ledgerErrors},
        {"stopped", tally.stopped.empty() ? engine::Json(nullptr) : engine::Json(tally.stopped)},
        {"virtual_seconds", virtualSeconds},
        {"wall_seconds", wall},
        {"games_per_second", wall > 0 ? tally.games / wall : 0.0},
        {"virtual_per_wall", wall > 0 ? virtualSeconds / wall : 0.0},
    };
    if (choice.verifyView) summary["view_mismatches"] = tally.viewMismatches;
    return summary;
}
