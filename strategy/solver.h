// The exact solver of the table's game: for a goal, the chance of reaching it after the last round
// under the best play, and the best choice at every decision of a turn (which scoring dice to keep,
// throw again or bank, the powers). Scores move in steps of 50, so the values are exact over every
// score the game can reach; they follow the table's rules (the 300-point bank, the free roll with
// six dice, the face layouts far from the goal, the Farkle that costs the round) and in "PLAY RISK"
// the four powers, each once a game.
//
// The values at the start of each round are solved once (start()); the values inside one turn are
// worked out again from them for a round and a banked score when a player needs them (TurnValues).
#pragma once

#include <memory>
#include <vector>

#include "strategy/throw_model.h"

namespace strategy {

// The powers still to spend, as bits of a mask.
enum PowerBit : unsigned { kDouble = 1, kJoker = 2, kFreeRollPower = 4, kSecondChance = 8 };
constexpr unsigned kAllPowers = kDouble | kJoker | kFreeRollPower | kSecondChance;
constexpr int kPointStep = 50;
constexpr int kBankUnits = 300 / kPointStep;    // a round can be banked from 300 points on
constexpr int kDoubleUnits = 150 / kPointStep;  // the double is offered while twice the round is 300
constexpr int kPlainHelpThrows = 3;             // free rolls since the bank that make throws plain random

struct Game {
    int goal = 0;
    int rounds = 10;
    unsigned powers = 0;  // 0 "CLASSIC", kAllPowers "PLAY RISK"
};

// What to do once the dice to keep are on the board.
enum class Move { Throw, Bank, Double, FreeRoll };

class Solver;

// The values inside one turn: a round, the points banked before it, the powers at its start.
// Points are the round's points (multiples of 50), `helpThrows` the free rolls since the last bank.
class TurnValues {
  public:
    TurnValues(const Solver& solver, int roundsLeft, int banked, unsigned powers);

    // The round's start with `powers` left: the chance of the best play, and whether it takes the
    // joker.
    double atStart(unsigned powers) const;
    bool takesJoker(unsigned powers) const;
    // Throwing `dice` with `roundPoints` in the round.
    double throwing(int roundPoints, int dice, int helpThrows, unsigned powers) const;
    // Keeping `choice` from a throw of `dice` made with `roundPoints` in the round.
    double keeping(int roundPoints, int dice, int helpThrows, unsigned powers, const Choice& choice) const;
    // The chance after banking, doubling (power 1) or the free roll power with `roundPoints`.
    double banking(int roundPoints, unsigned powers) const;
    double doubling(int roundPoints, unsigned powers) const;
    double freeRolling(int roundPoints, int helpThrows, unsigned powers) const;
    // With the kept dice on the board (`roundPoints` includes them, `diceLeft` 1-5).
    Move afterKeeping(int roundPoints, int diceLeft, int helpThrows, unsigned powers) const;
    // After a free roll (six dice to throw), with the bank button lit or not.
    bool banksAfterFreeRoll(int roundPoints, int helpThrows, bool canBank, unsigned powers) const;
    // A Farkle with the second chance still there: take it?
    bool takesSecondChance(int roundPoints, int dice, int helpThrows, unsigned powers) const;

  private:
    friend class Solver;
    int units(int points) const { return points / kPointStep; }
    std::size_t at(int t, int slot, int h, unsigned pw) const;
    double next(int bankedUnits, unsigned pw) const;
    double bank(int t, unsigned pw) const { return next(banked_ + t, pw); }
    double doubled(int t, unsigned pw) const { return next(banked_ + 2 * t, pw & ~kDouble); }
    double postKeep(int t, int left, int h, unsigned pw) const;
    double freeRolled(int t, int h, bool canBank, unsigned pw) const;
    double afterChoice(int t, int dice, int h, unsigned pw, const Choice& choice) const;
    double throwValue(int t, const ThrowKind& kind, int h, unsigned pw) const;
    // The same from `ahead`: [u * 6] the free roll after keeping every die for u more units,
    // [u * 6 + m] the board with m dice left (the solve fills it once per round points).
    double throwValue(int t, const ThrowKind& kind, int h, unsigned pw, const std::vector<float>& ahead) const;
    double secondChance(int t, const ThrowKind& kind, int h, unsigned rest) const;
    double jokerThrow(unsigned pw) const;
    bool plain(int t, int h) const;
    void solve();

    const Solver& solver_;
    int roundsLeft_, banked_;  // banked in units
    unsigned powers_;
    int cap_;  // the highest round points (units) that need a value
    // [t][slot][h][pw]: slots 0-5 throwing 1-6 dice, 6-10 after keeping with 1-5 left, 11-12 after a
    // free roll without and with the bank.
    std::vector<float> values_;
};

class Solver {
  public:
    Solver(std::shared_ptr<const ThrowModel> model, const Game& game);

    const Game& game() const { return game_; }
    const ThrowModel& model() const { return *model_; }
    // The chance of reaching the goal under the best play, from the first round.
    double winChance() const { return start(game_.rounds, 0, game_.powers); }
    // ... from the start of a round with `roundsLeft` to play (this one included), `banked` points
    // and `powers` left; 0 rounds left: whether the goal is reached.
    double start(int roundsLeft, int banked, unsigned powers) const;
    int goalUnits() const { return goalUnits_; }
    int halfGoalUnits() const { return halfGoalUnits_; }

  private:
    double startUnits(int roundsLeft, int bankedUnits, unsigned powers) const;
    friend class TurnValues;

    std::shared_ptr<const ThrowModel> model_;
    Game game_;
    int goalUnits_, halfGoalUnits_;
    std::vector<double> start_;  // [rounds left][banked units][powers]
};

// The game solved once per process for each goal, rounds and powers, and shared by whoever asks.
std::shared_ptr<const Solver> solvedGame(const Game& game);

}  // namespace strategy
