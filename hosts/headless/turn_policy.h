// What the autoplay bot decides at the table, apart from how it taps: which thrown dice to keep,
// what to do once they are kept (throw, bank, a power), the joker's face and the second chance.
// The heuristic policy is the bot's own rule of thumb; the optimal policy plays the solver's best
// choice at every decision (strategy/solver.h).
#pragma once

#include <memory>
#include <vector>

#include "table/play_area.h"

struct ThrownDie {
    int index = 0;  // 1-6
    int face = 0;   // 1-7
};

// The table as the bot sees it at one decision.
struct TableSituation {
    Play_Area::Turn_Facts facts;
    int goal = 0;
    int mode = 0;        // Which_Mode
    int powerStock = 0;  // Power_Total
    // The buttons offered now (lit).
    bool bankLit = false, doubleLit = false, jokerLit = false, freeRollLit = false;
};

enum class TableMove { Throw, Bank, Double, FreeRoll, Joker, Wait };

class TurnPolicy {
  public:
    virtual ~TurnPolicy() = default;
    // The dice (their indexes) to keep from the dice on the felt, all chosen from the whole throw.
    virtual std::vector<int> diceToKeep(const TableSituation& situation, const std::vector<ThrownDie>& dice) = 0;
    // The face the joker takes, beside the other dice of its throw.
    virtual int jokerFace(const TableSituation& situation, const std::vector<ThrownDie>& others) = 0;
    // Nothing more to keep: the next button.
    virtual TableMove nextMove(const TableSituation& situation) = 0;
    // A Farkle with the second chance offered.
    virtual bool takesSecondChance(const TableSituation& situation) = 0;
};

std::unique_ptr<TurnPolicy> makeHeuristicPolicy();
std::unique_ptr<TurnPolicy> makeOptimalPolicy();
