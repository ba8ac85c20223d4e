// The solver on cases whose answer can be worked out by hand, and the properties every solution of
// the game must have.
#include <gtest/gtest.h>

#include <memory>

#include "strategy/solution_table.h"
#include "strategy/solver.h"

namespace {

using strategy::Game;
using strategy::Solver;
using strategy::TurnValues;

std::shared_ptr<const strategy::ThrowModel> model() {
    static const auto shared = std::make_shared<const strategy::ThrowModel>();
    return shared;
}

TEST(Solver, AGoalOfNothingIsAlwaysReachedAndNoRoundsLeftIsTheScoreAlone) {
    EXPECT_EQ(Solver(model(), {0, 10, 0}).winChance(), 1.0);
    const Solver solver(model(), {6000, 10, 0});
    EXPECT_EQ(solver.start(0, 5950, 0), 0.0);
    EXPECT_EQ(solver.start(0, 6000, 0), 1.0);
    EXPECT_EQ(solver.start(3, 6000, 0), 1.0);
}

// Last round, 5700 banked of 6000, 250 in the round: any scoring die makes 300 and the goal. The
// game is past half its goal, so the dice are fair: one die scores 2/6, two dice 20/36, three dice
// (216 - 60) / 216.
TEST(Solver, TheLastThrowForTheGoalIsWorthTheChanceThatItScores) {
    const Solver solver(model(), {6000, 10, 0});
    const TurnValues turn(solver, 1, 5700, 0);
    EXPECT_NEAR(turn.throwing(250, 1, 0, 0), 2.0 / 6, 1e-6);
    EXPECT_NEAR(turn.throwing(250, 2, 0, 0), 20.0 / 36, 1e-6);
    EXPECT_NEAR(turn.throwing(250, 3, 0, 0), 156.0 / 216, 1e-6);
    // With 300 in hand the bank wins outright, whatever the dice.
    EXPECT_EQ(turn.afterKeeping(300, 1, 0, 0), strategy::Move::Bank);
    EXPECT_EQ(turn.banking(300, 0), 1.0);
}

// A goal of 50 in one round: the first throw (six dice through the layouts) always scores, and the
// turn needs 300 to bank. The second chance then forgives one Farkle, so it can only help.
TEST(Solver, OneRoundForFiftyNeedsTheRoundBankedAndPowersOnlyHelp) {
    const Solver plain(model(), {50, 1, 0});
    const Solver powered(model(), {50, 1, strategy::kAllPowers});
    EXPECT_GT(plain.winChance(), 0.5);
    EXPECT_LT(plain.winChance(), 1.0);
    EXPECT_GE(powered.winChance(), plain.winChance());
    // The double banks from 150 (doubled to 300), so with it the round's first throw of 150 or more wins.
    const TurnValues turn(powered, 1, 0, strategy::kDouble);
    EXPECT_EQ(turn.afterKeeping(150, 5, 0, strategy::kDouble), strategy::Move::Double);
}

TEST(Solver, MoreRoundsAndMorePowersNeverLowerTheChance) {
    for (int goal : {1500, 3000}) {
        const Solver solver(model(), {goal, 4, strategy::kAllPowers});
        for (int rounds = 1; rounds <= 4; ++rounds) {
            for (int banked = 0; banked < goal; banked += 50) {
                for (unsigned powers = 0; powers <= strategy::kAllPowers; ++powers) {
                    const double value = solver.start(rounds, banked, powers);
                    ASSERT_GE(value, 0.0);
                    ASSERT_LE(value, 1.0 + 1e-9);
                    ASSERT_GE(solver.start(rounds, banked, powers) + 1e-6, solver.start(rounds - 1, banked, powers))
                        << goal << " " << rounds << " " << banked << " " << powers;
                    for (unsigned fewer = 0; fewer < powers; ++fewer) {
                        if ((fewer & ~powers) != 0) continue;
                        ASSERT_GE(value + 1e-6, solver.start(rounds, banked, fewer))
                            << goal << " " << rounds << " " << banked << " powers " << powers << " vs " << fewer;
                    }
                }
            }
        }
    }
}

// The face layouts deal scoring dice only while the game is below half its goal, so a higher score
// is not always better: just past half the goal the throws turn plain random.
TEST(Solver, PassingHalfTheGoalTurnsTheDiceFairAndCanLowerTheChance) {
    const Solver solver(model(), {6000, 10, 0});
    EXPECT_LT(solver.start(10, 3000, 0), solver.start(10, 2500, 0));
    // Far from the goal, four dice or more never Farkle: the best play throws them on.
    const TurnValues turn(solver, 10, 0, 0);
    EXPECT_EQ(turn.afterKeeping(1000, 4, 0, 0), strategy::Move::Throw);
    EXPECT_GT(strategy::stopThreshold(turn, 300, 1, 0, 0, 6000), 300);
}

}  // namespace
