// The solver's answer for designers, as text: the win chance from the start and the policy's main
// thresholds, the round points from which the best play stops (banks, or doubles) with each number
// of dice left, for a few rounds and banked scores.
#pragma once

#include <iosfwd>

#include "strategy/solver.h"

namespace strategy {

// The least round points (a multiple of 50) at which the best play stops with `diceLeft` dice left
// (1-5 after keeping, 6 after a free roll with the bank lit), no throws plain random yet; -1 when it
// throws on up to the goal.
int stopThreshold(const TurnValues& turn, int roundPoints0, int diceLeft, unsigned powers, int banked,
                  int goal);

void printSolution(const Solver& solver, double solveSeconds, std::ostream& out);

}  // namespace strategy
