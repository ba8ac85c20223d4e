// The solver's best play: every keep, throw, bank and power chosen for the highest chance of
// reaching the goal after round 10. The game is solved once per goal and mode (and shared by every
// bot of the process); the values inside a turn are worked out once per round.

#include "hosts/headless/turn_policy.h"
#include "strategy/solver.h"

namespace {

constexpr int kRounds = 10;
constexpr int kPlayRisk = 3;

FaceCounts countsOf(const std::vector<ThrownDie>& dice) {
    FaceCounts counts{};
    for (const auto& d : dice) {
        if (d.face >= 1 && d.face <= 6) ++counts[static_cast<std::size_t>(d.face - 1)];
    }
    return counts;
}

class OptimalPolicy final : public TurnPolicy {
  public:
    std::vector<int> diceToKeep(const TableSituation& s, const std::vector<ThrownDie>& dice) override {
        const auto& turn = turnOf(s);
        const strategy::Keep* best = nullptr;
        double bestValue = -1;
        const auto keeps = strategy::legalKeeps(countsOf(dice));
        for (const auto& keep : keeps) {
            const double value = turn.keeping(s.facts.Round_Points, static_cast<int>(dice.size()),
                                              s.facts.Help_Throws, powersLeft(s), choiceOf(keep));
            if (value > bestValue) {
                bestValue = value;
                best = &keep;
            }
        }
        nothingKept_ = best == nullptr;
        std::vector<int> indexes;
        if (!best) return indexes;
        FaceCounts wanted = best->kept;
        for (const auto& d : dice) {
            auto& left = wanted[static_cast<std::size_t>(d.face - 1)];
            if (left > 0) {
                indexes.push_back(d.index);
                --left;
            }
        }
        return indexes;
    }

    int jokerFace(const TableSituation& s, const std::vector<ThrownDie>& others) override {
        const auto& turn = turnOf(s);
        int bestFace = 1;
        double bestValue = -1;
        for (int face = 1; face <= 6; ++face) {
            FaceCounts counts = countsOf(others);
            ++counts[static_cast<std::size_t>(face - 1)];
            for (const auto& keep : strategy::legalKeeps(counts)) {
                const double value =
                    turn.keeping(s.facts.Round_Points, 6, s.facts.Help_Throws, powersLeft(s), choiceOf(keep));
                if (value > bestValue) {
                    bestValue = value;
                    bestFace = face;
                }
            }
        }
        return bestFace;
    }

    TableMove nextMove(const TableSituation& s) override {
        const auto& f = s.facts;
        // The free roll power turns touches on again before the six dice are ready: wait for them.
        if (freeRollPending_ && f.Board_Rows_Used > 0) return TableMove::Wait;
        freeRollPending_ = false;
        const auto& turn = turnOf(s);
        const unsigned pw = powersLeft(s);
        if (f.Board_Rows_Used == 0) {
            if (f.Round_Points == 0) {
                return s.jokerLit && turn.takesJoker(pw) ? TableMove::Joker : TableMove::Throw;
            }
            // After a free roll: six dice, or the round as it stands when the bank is lit.
            return turn.banksAfterFreeRoll(f.Round_Points, f.Help_Throws, s.bankLit, pw) ? TableMove::Bank
                                                                                        : TableMove::Throw;
        }
        // Every die kept: the free roll starts in a moment.
        if (f.Dice_Left == 0) return TableMove::Wait;
        // A forgiven Farkle leaves nothing kept from the throw: its dice go again, or the round stops.
        const int points = nothingKept_ ? f.Round_Points : f.Round_Points + f.Pick_Points;
        const int dice = nothingKept_ ? f.Dice_To_Throw : f.Dice_Left;
        TableMove move = TableMove::Throw;
        double best = turn.throwing(points, dice, f.Help_Throws, pw);
        const auto consider = [&](bool offered, TableMove option, double value) {
            if (offered && value >= best) {
                best = value;
                move = option;
            }
        };
        consider(s.freeRollLit && (pw & strategy::kFreeRollPower), TableMove::FreeRoll,
                 turn.freeRolling(points, f.Help_Throws, pw));
        consider(s.doubleLit && (pw & strategy::kDouble), TableMove::Double, turn.doubling(points, pw));
        consider(s.bankLit, TableMove::Bank, turn.banking(points, pw));
        if (move == TableMove::Throw) nothingKept_ = false;
        if (move == TableMove::FreeRoll) freeRollPending_ = true;
        return move;
    }

    bool takesSecondChance(const TableSituation& s) override {
        if (s.powerStock <= 0) return false;
        return turnOf(s).takesSecondChance(s.facts.Round_Points, s.facts.Dice_To_Throw, s.facts.Help_Throws,
                                           powersLeft(s));
    }

  private:
    static strategy::Choice choiceOf(const strategy::Keep& keep) {
        return {keep.points / strategy::kPointStep, keep.dice};
    }

    // The powers the game can still spend, as far as the stock allows.
    static unsigned powersLeft(const TableSituation& s) {
        if (s.powerStock <= 0) return 0;
        const auto& f = s.facts;
        return (f.Double_Left ? strategy::kDouble : 0u) | (f.Joker_Left ? strategy::kJoker : 0u) |
               (f.Free_Roll_Left ? strategy::kFreeRollPower : 0u) |
               (f.Second_Chance_Left ? strategy::kSecondChance : 0u);
    }

    // The turn's values for the round in play, worked out again when the round or its start changes.
    const strategy::TurnValues& turnOf(const TableSituation& s) {
        const bool playRisk = s.mode == kPlayRisk;
        const int roundsLeft = 11 - s.facts.Round_No;
        const int banked = s.facts.Game_Score - s.facts.Round_Points;
        const unsigned pw = powersLeft(s);
        if (!solver_ || goal_ != s.goal || playRisk_ != playRisk) {
            solver_ = strategy::solvedGame({s.goal, kRounds, playRisk ? strategy::kAllPowers : 0u});
            goal_ = s.goal;
            playRisk_ = playRisk;
            turn_.reset();
        }
        if (!turn_ || roundsLeft_ != roundsLeft || banked_ != banked || (pw & ~turnPowers_) != 0) {
            turn_ = std::make_unique<strategy::TurnValues>(*solver_, roundsLeft, banked, pw);
            roundsLeft_ = roundsLeft;
            banked_ = banked;
            turnPowers_ = pw;
        }
        return *turn_;
    }

    std::shared_ptr<const strategy::Solver> solver_;
    int goal_ = -1;
    bool playRisk_ = false;
    std::unique_ptr<strategy::TurnValues> turn_;
    int roundsLeft_ = 0, banked_ = 0;
    unsigned turnPowers_ = 0;
    bool nothingKept_ = false;      // the dice on the felt held nothing to keep (a forgiven Farkle)
    bool freeRollPending_ = false;  // the free roll power was pressed; its six dice are not ready yet
};

}  // namespace

std::unique_ptr<TurnPolicy> makeOptimalPolicy() {
    return std::make_unique<OptimalPolicy>();
}
