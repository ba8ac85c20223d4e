/*
 * Computes the chance of winning under best play by working backwards. Solver fills start_ from
 * one round left upwards; for each banked score it builds a TurnValues, whose next() reads the
 * round already finished. Inside a turn, solve() goes from the highest round points down, so each
 * keep leads to a state already stored, and the public queries then read that table. Scores are
 * counted in units of kPointStep, and powers are bit sets from which a power is removed when
 * spent.
 */
#include "strategy/solver.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <thread>
#include <tuple>

namespace strategy {

namespace {

constexpr int kHelpStates = kPlainHelpThrows + 1;  // 0, 1, 2 and "3 or more"
constexpr int kPowerSets = 16;
// A state's values lie side by side: slots 0-5 are a throw of 1-6 dice, 6-10 the board after
// keeping with 1-5 dice left, 11 and 12 a free roll with the bank unlit and lit. The groups must
// not overlap, and kSlots is their total.
constexpr int kThrowSlot = 0;        // + dice - 1
constexpr int kKeptSlot = 6;         // + dice left - 1
constexpr int kFreeRollSlot = 11;    // + 1 with the bank lit
constexpr int kSlots = 13;
constexpr int kSolverThreads = 4;    // the machine is shared: a few threads, not all cores

// Rounds up, so a goal between two steps counts as reached only at the step above it: 1,020 in
// steps of 50 is 21 units, or 1,050. Zero and negative amounts give 0.
int ceilDiv(int a, int b) {
    return a <= 0 ? 0 : (a + b - 1) / b;
}

bool subsetOf(unsigned part, unsigned whole) {
    return (part & ~whole) == 0;
}

int helpState(int helpThrows) {
    return std::clamp(helpThrows, 0, kPlainHelpThrows);
}

}  // namespace

// ---- the turn -------------------------------------------------------------------------------------

TurnValues::TurnValues(const Solver& solver, int roundsLeft, int banked, unsigned powers)
    : solver_(solver), roundsLeft_(roundsLeft), banked_(banked / kPointStep), powers_(powers) {
    // Beyond cap_ the goal is in hand and the bank is lit, so the lookups answer 1.0 without the
    // table. The lower bound matters near the goal: 4 units short of it, rounds of 4 and 5 units
    // still need rows because they cannot be banked.
    cap_ = std::max(solver_.goalUnits_ - banked_, kBankUnits);
    // Power sets outside powers_ keep these zeros; the public queries mask their argument with
    // powers_ so that they never read them.
    values_.assign(static_cast<std::size_t>(cap_ + 1) * kSlots * kHelpStates * kPowerSets, 0.0f);
    solve();
}

std::size_t TurnValues::at(int t, int slot, int h, unsigned pw) const {
    return ((static_cast<std::size_t>(t) * kSlots + static_cast<std::size_t>(slot)) * kHelpStates +
            static_cast<std::size_t>(h)) *
               kPowerSets +
           pw;
}

// The value of ending this turn with the given banked score: the win chance at the start of the
// next round, with one round fewer left.
double TurnValues::next(int bankedUnits, unsigned pw) const {
    return solver_.startUnits(roundsLeft_ - 1, bankedUnits, pw);
}

bool TurnValues::plain(int t, int h) const {
    return h >= kPlainHelpThrows || banked_ + t >= solver_.halfGoalUnits_;
}

// With the kept dice on the board: the goal in hand, or the stored best of throw, bank and powers.
double TurnValues::postKeep(int t, int left, int h, unsigned pw) const {
    // This test is also the bounds check: any t above cap_ satisfies it, so the lookup below stays
    // inside values_.
    if (t >= kBankUnits && banked_ + t >= solver_.goalUnits_) return 1.0;
    // A double can win before the bank is lit: with 9,600 banked of 10,000, a round of 200 doubles
    // to exactly the goal.
    if ((pw & kDouble) && t >= kDoubleUnits && banked_ + 2 * t >= solver_.goalUnits_) return 1.0;
    return values_[at(t, kKeptSlot + left - 1, h, pw)];
}

// Here h already includes the free roll just earned; callers add it before calling.
double TurnValues::freeRolled(int t, int h, bool canBank, unsigned pw) const {
    if (canBank && banked_ + t >= solver_.goalUnits_) return 1.0;
    return values_[at(t, kFreeRollSlot + (canBank ? 1 : 0), h, pw)];
}

// Keeping every die of the throw is a free roll at once. The bank button then reads the round with
// the last pick counted twice, so it can light below 300.
double TurnValues::afterChoice(int t, int dice, int h, unsigned pw, const Choice& choice) const {
    const int after = t + choice.units;
    if (choice.dice == dice) {
        // For example, 150 in the round and a last pick of 100 make 250, but the button reads 350
        // and is lit.
        const bool canBank = after + choice.units >= kBankUnits;
        return freeRolled(after, helpState(h + 1), canBank, pw);
    }
    return postKeep(after, dice - choice.dice, h, pw);
}

// Sums, over the groups of offers, the group's chance times its best choice, then adds the
// Farkle's share. A group of chance 0.6 with choices worth 0.5 and 0.4 adds 0.30; a Farkle of
// chance 0.4 worth 0.2 adds 0.08, giving 0.38.
double TurnValues::throwValue(int t, const ThrowKind& kind, int h, unsigned pw) const {
    const ThrowOffers& offers = solver_.model().offers(kind);
    double value = 0;
    for (const OfferGroup& group : offers.groups) {
        double best = 0;
        for (const Choice& choice : group.choices) best = std::max(best, afterChoice(t, kind.dice, h, pw, choice));
        value += group.chance * best;
    }
    double farkle = next(banked_, pw);
    // Taking the larger value makes the second chance optional: it is spent only where it beats
    // losing the round and keeping the power.
    if (pw & kSecondChance) farkle = std::max(farkle, secondChance(t, kind, h, pw & ~kSecondChance));
    return value + offers.farkle * farkle;
}

// The same sum as the overload above, with each choice read from the table solve() prepared.
// `ahead` must have been filled for this same t, h and pw, and a change to one overload belongs in
// the other.
double TurnValues::throwValue(int t, const ThrowKind& kind, int h, unsigned pw, const std::vector<float>& ahead) const {
    const ThrowOffers& offers = solver_.model().offers(kind);
    double value = 0;
    for (const OfferGroup& group : offers.groups) {
        float best = 0;
        for (const Choice& choice : group.choices) {
            const int left = kind.dice - choice.dice;
            // Row by units kept, column by dice left; column 0 means every die was kept, which is
            // a free roll.
            best = std::max(best, ahead[static_cast<std::size_t>(choice.units * 6 + left)]);
        }
        value += group.chance * best;
    }
    double farkle = next(banked_, pw);
    if (pw & kSecondChance) farkle = std::max(farkle, secondChance(t, kind, h, pw & ~kSecondChance));
    return value + offers.farkle * farkle;
}

// A forgiven Farkle leaves the throw's dice to throw again, and the bank and the double as they
// were before it (a throw right after a free roll has no double offered).
double TurnValues::secondChance(int t, const ThrowKind& kind, int h, unsigned rest) const {
    // A forgiven joker throw is thrown again as a joker. The recursion ends after one step because
    // `rest` no longer holds kSecondChance.
    if (kind.joker) return jokerThrow(rest);
    double best = values_[at(t, kThrowSlot + kind.dice - 1, h, rest)];
    if (t >= kBankUnits) best = std::max(best, bank(t, rest));
    // Six dice with points already in the round can only follow a free roll; six dice at zero
    // points are the turn's first throw.
    const bool afterFreeRoll = kind.dice == 6 && t > 0;
    if ((rest & kDouble) && t >= kDoubleUnits && !afterFreeRoll) best = std::max(best, doubled(t, rest));
    return best;
}

double TurnValues::jokerThrow(unsigned pw) const {
    return throwValue(0, {6, plain(0, 0), true}, 0, pw);
}

// The loop order carries the dependencies. Keeping dice raises t, so t runs downwards. Spending a
// power stays at the same t but clears a bit, giving a smaller number, so pw runs upwards and the
// reduced set is ready. Within a state, throws come before the kept boards that read them.
void TurnValues::solve() {
    const int mostUnits = solver_.model().mostUnits();
    std::vector<float> ahead(static_cast<std::size_t>(mostUnits + 1) * 6, 0.0f);
    for (int t = cap_; t >= 0; --t) {
        for (unsigned pw = 0; pw < kPowerSets; ++pw) {
            if (!subsetOf(pw, powers_)) continue;
            for (int h = 0; h < kHelpStates; ++h) {
                // Once the game is at half its goal every throw of the turn is plain: the free rolls
                // taken no longer matter.
                if (h > 0 && banked_ + t >= solver_.halfGoalUnits_) {
                    // h = 0 comes first in the loop, so its values are ready to copy.
                    for (int slot = 0; slot < kSlots; ++slot) values_[at(t, slot, h, pw)] = values_[at(t, slot, 0, pw)];
                    continue;
                }
                // Every board and free roll a keep can lead to from here, looked up once.
                for (int u = 1; u <= mostUnits; ++u) {
                    const int after = t + u;
                    // The bank test adds u a second time, matching the button's reading in
                    // afterChoice.
                    ahead[static_cast<std::size_t>(u * 6)] =
                        static_cast<float>(freeRolled(after, helpState(h + 1), after + u >= kBankUnits, pw));
                    for (int left = 1; left <= 5; ++left)
                        ahead[static_cast<std::size_t>(u * 6 + left)] = static_cast<float>(postKeep(after, left, h, pw));
                }
                for (int dice = 1; dice <= 6; ++dice) {
                    values_[at(t, kThrowSlot + dice - 1, h, pw)] =
                        static_cast<float>(throwValue(t, {dice, plain(t, h), false}, h, pw, ahead));
                }
                const double banks = t >= kBankUnits ? bank(t, pw) : 0.0;
                for (int left = 1; left <= 5; ++left) {
                    double best = values_[at(t, kThrowSlot + left - 1, h, pw)];
                    best = std::max(best, banks);
                    if ((pw & kDouble) && t >= kDoubleUnits) best = std::max(best, doubled(t, pw));
                    // Spending the free-roll power counts as one more free roll and moves to the
                    // set without that power. No pick is counted twice here, so the bank is lit
                    // only from kBankUnits.
                    if (pw & kFreeRollPower) {
                        best = std::max(best, static_cast<double>(values_[at(
                                                  t, kFreeRollSlot + (t >= kBankUnits ? 1 : 0),
                                                  helpState(h + 1), pw & ~kFreeRollPower)]));
                    }
                    values_[at(t, kKeptSlot + left - 1, h, pw)] = static_cast<float>(best);
                }
                const double six = values_[at(t, kThrowSlot + 5, h, pw)];
                // With the bank unlit the only move is to throw all six; with it lit, banking
                // competes with that throw. No double is considered in either slot.
                values_[at(t, kFreeRollSlot, h, pw)] = static_cast<float>(six);
                values_[at(t, kFreeRollSlot + 1, h, pw)] = static_cast<float>(std::max(six, bank(t, pw)));
            }
        }
    }
}

// The joker is weighed only here, as a replacement for the turn's first throw. Left unused, it
// stays in pw and passes on to later rounds.
double TurnValues::atStart(unsigned powers) const {
    const unsigned pw = powers & powers_;
    double value = values_[at(0, kThrowSlot + 5, 0, pw)];
    if (pw & kJoker) value = std::max(value, jokerThrow(pw & ~kJoker));
    return value;
}

// The strict comparison keeps the joker when both throws are worth the same.
bool TurnValues::takesJoker(unsigned powers) const {
    const unsigned pw = powers & powers_;
    return (pw & kJoker) && jokerThrow(pw & ~kJoker) > values_[at(0, kThrowSlot + 5, 0, pw)];
}

double TurnValues::throwing(int roundPoints, int dice, int helpThrows, unsigned powers) const {
    // Points above cap_ share its row, which keeps the index in range.
    const int t = std::min(units(roundPoints), cap_);
    return values_[at(t, kThrowSlot + std::clamp(dice, 1, 6) - 1, helpState(helpThrows), powers & powers_)];
}

double TurnValues::keeping(int roundPoints, int dice, int helpThrows, unsigned powers, const Choice& choice) const {
    return afterChoice(std::min(units(roundPoints), cap_), dice, helpState(helpThrows), powers & powers_, choice);
}

double TurnValues::banking(int roundPoints, unsigned powers) const {
    return bank(units(roundPoints), powers & powers_);
}

double TurnValues::doubling(int roundPoints, unsigned powers) const {
    return doubled(units(roundPoints), powers & powers_);
}

double TurnValues::freeRolling(int roundPoints, int helpThrows, unsigned powers) const {
    const int t = units(roundPoints);
    // The bank test uses the full points, not the clamped ones, and the power is removed because
    // this move spends it.
    return freeRolled(std::min(t, cap_), helpState(helpThrows + 1), t >= kBankUnits, powers & powers_ & ~kFreeRollPower);
}

Move TurnValues::afterKeeping(int roundPoints, int diceLeft, int helpThrows, unsigned powers) const {
    const int t = units(roundPoints);
    const int h = helpState(helpThrows);
    const unsigned pw = powers & powers_;
    const int left = std::clamp(diceLeft, 1, 5);
    // The goal in hand: bank it (or double into it when the bank is not yet lit).
    if (t >= kBankUnits && banked_ + t >= solver_.goalUnits_) return Move::Bank;
    if ((pw & kDouble) && t >= kDoubleUnits && banked_ + 2 * t >= solver_.goalUnits_) return Move::Double;
    // t needs no clamp: anything above cap_ has already returned Bank.
    const double target = values_[at(t, kKeptSlot + left - 1, h, pw)];
    // The stored values were rounded to float, so the fresh double is rounded the same way;
    // otherwise the very move that set the maximum could compare as smaller. Ties go to Bank
    // first, then Double.
    if (t >= kBankUnits && static_cast<float>(bank(t, pw)) >= target) return Move::Bank;
    if ((pw & kDouble) && t >= kDoubleUnits && static_cast<float>(doubled(t, pw)) >= target) return Move::Double;
    if ((pw & kFreeRollPower) &&
        values_[at(t, kFreeRollSlot + (t >= kBankUnits ? 1 : 0), helpState(h + 1), pw & ~kFreeRollPower)] >=
            target &&
        values_[at(t, kThrowSlot + left - 1, h, pw)] < target)
        return Move::FreeRoll;
    return Move::Throw;
}

bool TurnValues::banksAfterFreeRoll(int roundPoints, int helpThrows, bool canBank, unsigned powers) const {
    if (!canBank) return false;
    const int t = units(roundPoints);
    // Returning here also keeps points above cap_ away from the lookup below.
    if (banked_ + t >= solver_.goalUnits_) return true;
    const unsigned pw = powers & powers_;
    return static_cast<float>(bank(t, pw)) >= values_[at(t, kThrowSlot + 5, helpState(helpThrows), pw)];
}

bool TurnValues::takesSecondChance(int roundPoints, int dice, int helpThrows, unsigned powers) const {
    const unsigned pw = powers & powers_;
    if (!(pw & kSecondChance)) return false;
    const int t = std::min(units(roundPoints), cap_);
    const int n = std::clamp(dice, 1, 6);
    const bool plainThrow = plain(t, helpState(helpThrows));
    // Compares the forgiven Farkle with losing the round while keeping the power; a tie takes the
    // second chance. The throw is treated as an ordinary one, not a joker throw.
    return secondChance(t, {n, plainThrow, false}, helpState(helpThrows), pw & ~kSecondChance) >= next(banked_, pw);
}

// ---- the game -------------------------------------------------------------------------------------

Solver::Solver(std::shared_ptr<const ThrowModel> model, const Game& game)
    : model_(std::move(model)), game_(game) {
    game_.rounds = std::max(game_.rounds, 0);
    game_.powers &= kAllPowers;
    goalUnits_ = ceilDiv(game_.goal, kPointStep);
    halfGoalUnits_ = ceilDiv(game_.goal / 2, kPointStep);
    const auto perRound = static_cast<std::size_t>(goalUnits_) * kPowerSets;
    // Row 0 stays zero and is never read, because startUnits answers for no rounds left by itself.
    start_.assign(static_cast<std::size_t>(game_.rounds + 1) * perRound, 0.0);
    for (int r = 1; r <= game_.rounds; ++r) {
        // The banked scores of a round are independent of each other: a few threads share them.
        std::vector<std::thread> workers;
        for (int w = 0; w < kSolverThreads; ++w) {
            workers.emplace_back([this, r, w, perRound] {
                // Worker w takes scores w, w + 4, w + 8 and so on. Each score has its own entries
                // in start_, so the writes need no lock.
                for (int b = w; b < goalUnits_; b += kSolverThreads) {
                    // The turn's table is dropped once its start values are stored; a caller who
                    // needs moves builds a TurnValues again.
                    const TurnValues turn(*this, r, b * kPointStep, game_.powers);
                    for (unsigned pw = 0; pw < kPowerSets; ++pw) {
                        if (!subsetOf(pw, game_.powers)) continue;
                        start_[static_cast<std::size_t>(r) * perRound + static_cast<std::size_t>(b) * kPowerSets + pw] =
                            turn.atStart(pw);
                    }
                }
            });
        }
        // All workers must finish before the next round starts, since its turns read the entries
        // written here.
        for (auto& worker : workers) worker.join();
    }
}

double Solver::startUnits(int roundsLeft, int bankedUnits, unsigned powers) const {
    // The goal is tested before the rounds, so reaching it in the last round counts as a win.
    if (bankedUnits >= goalUnits_) return 1.0;
    if (roundsLeft <= 0) return 0.0;
    const auto perRound = static_cast<std::size_t>(goalUnits_) * kPowerSets;
    return start_[static_cast<std::size_t>(std::min(roundsLeft, game_.rounds)) * perRound +
                  static_cast<std::size_t>(std::max(bankedUnits, 0)) * kPowerSets + (powers & game_.powers)];
}

double Solver::start(int roundsLeft, int banked, unsigned powers) const {
    return startUnits(roundsLeft, banked / kPointStep, powers);
}

// Solves each distinct goal, rounds and powers once and keeps the result for the life of the
// process. The lock is held while solving, so a caller asking for another game waits too.
std::shared_ptr<const Solver> solvedGame(const Game& game) {
    static std::mutex lock;
    static std::map<std::tuple<int, int, unsigned>, std::shared_ptr<const Solver>> solved;
    static const auto model = std::make_shared<const ThrowModel>();
    const std::lock_guard<std::mutex> hold(lock);
    auto& solver = solved[{game.goal, game.rounds, game.powers}];
    // If solving throws, the map entry stays null and the next call tries again.
    if (!solver) solver = std::make_shared<const Solver>(model, game);
    return solver;
}

}  // namespace strategy
