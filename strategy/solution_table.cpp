/*
 * Turns a solved game into a Markdown table of stopping points. printSolution builds one
 * TurnValues for each shown round and banked score, and stopThreshold probes it with rising round
 * points until the policy stops.
 */
#include "strategy/solution_table.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

namespace strategy {

namespace {

constexpr int kRoundsShown[] = {10, 7, 4, 1};

std::string cell(int threshold) {
    return threshold < 0 ? std::string("-") : std::to_string(threshold);
}

}  // namespace

int stopThreshold(const TurnValues& turn, int roundPoints0, int diceLeft, unsigned powers, int banked,
                  int goal) {
    // The search reaches at least 300 round points even when the goal is nearer: with 9,900 banked
    // of 10,000 it still tries 300, because 100 points in hand cannot be banked yet.
    for (int points = roundPoints0; banked + points <= std::max(goal, banked + 300); points += kPointStep) {
        if (diceLeft == 6) {
            if (turn.banksAfterFreeRoll(points, 0, true, powers)) return points;
        } else {
            const Move move = turn.afterKeeping(points, diceLeft, 0, powers);
            if (move == Move::Bank || move == Move::Double) return points;
        }
    }
    return -1;
}

void printSolution(const Solver& solver, double solveSeconds, std::ostream& out) {
    const Game& game = solver.game();
    char line[200];
    std::snprintf(line, sizeof line, "goal %d, %d rounds, %s: optimal win probability %.4f (solved in %.2f s)\n",
                  game.goal, game.rounds, game.powers ? "the four powers once each" : "no powers",
                  solver.winChance(), solveSeconds);
    out << line;
    out << "\nThe round points from which the best play stops (banks" << (game.powers ? " or doubles" : "")
        << "), by the game's score before the round and the dice left after keeping; 6 = after a free roll. "
           "'-' = throws on."
        << (game.powers ? " With every power still to spend, no free roll yet this round." : " No free roll yet this round.")
        << "\n";
    // About twelve rows per round, rounded up to whole hundreds: a goal of 10,000 gives 833, then
    // 900. The lower bound keeps the step above zero for a tiny goal, where the loop over banked
    // would not end.
    const int step = std::max(kPointStep, (game.goal / 12 + 99) / 100 * 100);
    for (int rounds : kRoundsShown) {
        if (rounds > game.rounds) continue;
        std::snprintf(line, sizeof line, "\nround %d (%d left, this one included):\n", game.rounds - rounds + 1, rounds);
        out << line;
        out << "| score before | win chance | 1 die | 2 dice | 3 dice | 4 dice | 5 dice | 6 dice |\n"
            << "|---|---|---|---|---|---|---|---|\n";
        for (int banked = 0; banked < game.goal; banked += step) {
            const TurnValues turn(solver, rounds, banked, game.powers);
            std::snprintf(line, sizeof line, "| %d | %.4f |", banked, solver.start(rounds, banked, game.powers));
            out << line;
            // Doubling is possible from 150 points and banking from 300, so lower starts would
            // find no stop. The six-dice column starts at 300 because a double is not offered
            // after a free roll.
            const int from = game.powers & kDouble ? 150 : 300;
            for (int dice = 1; dice <= 6; ++dice) {
                out << " " << cell(stopThreshold(turn, dice == 6 ? 300 : from, dice, game.powers, banked, game.goal))
                    << " |";
            }
            out << "\n";
        }
    }
}

}  // namespace strategy
