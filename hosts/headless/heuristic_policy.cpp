// The bot's rule of thumb: keep every scoring die, bank once the round is worth 1000 or two dice
// or fewer are left, and use each power the table offers while it holds some.
#include <algorithm>
#include <array>

#include "hosts/headless/turn_policy.h"

namespace {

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

class HeuristicPolicy final : public TurnPolicy {
  public:
    std::vector<int> diceToKeep(const TableSituation&, const std::vector<ThrownDie>& dice) override {
        std::vector<int> keep;
        for (const auto& d : scoringDice(dice)) keep.push_back(d.index);
        return keep;
    }

    // The joker face that helps the dice already thrown most: completing a run if one is
    // two-strong, else a 1.
    int jokerFace(const TableSituation&, const std::vector<ThrownDie>& others) override {
        std::array<int, 8> count{};
        for (const auto& d : others) ++count[static_cast<std::size_t>(d.face)];
        int best = 1;
        for (int f = 6; f >= 2; --f) {
            if (count[static_cast<std::size_t>(f)] >= 2 && (f * 100 > 100 * count[1])) best = f;
        }
        return best;
    }

    TableMove nextMove(const TableSituation& s) override {
        const int points = s.facts.Round_Points + s.facts.Pick_Points;
        const bool havePowers = s.powerStock > 0;
        const bool thrownThisTurn = s.facts.Board_Rows_Used > 0;
        if (thrownThisTurn && havePowers && s.doubleLit && points >= 300) return TableMove::Double;
        if (thrownThisTurn && havePowers && s.freeRollLit) return TableMove::FreeRoll;
        if (thrownThisTurn && s.bankLit && (s.facts.Dice_Left <= 2 || points >= 1000)) return TableMove::Bank;
        if (havePowers && !thrownThisTurn && s.jokerLit) return TableMove::Joker;
        return TableMove::Throw;
    }

    bool takesSecondChance(const TableSituation& s) override { return s.powerStock > 0; }
};

}  // namespace

std::unique_ptr<TurnPolicy> makeHeuristicPolicy() {
    return std::make_unique<HeuristicPolicy>();
}
