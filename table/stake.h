// The terms of a staked table ("CLASSIC" and "PLAY RISK"): the stake is taken from the chips each
// time a new table starts on it, from the level screen's start as from the table's own "PLAY AGAIN"
// and restart, and the goal and the payout come from the level's tables every time.
#pragma once

// Chips a win at `level` pays for `stake`: the level's payout in tenths, whole chips toward zero.
int winFor(int stake, int level);

// A new table at `level` on `stake`: when Chips_Total covers the stake, Bet_Price, Goal and
// Win_Chips are set from the level's tables and the stake is taken (saved and flushed); true. False,
// with nothing changed, when the chips do not cover it: the caller opens the chip shop instead.
bool takeStake(int stake, int level);
