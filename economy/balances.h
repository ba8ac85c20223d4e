// Changes to the two saved balances and the saved counters of the economy. A balance lives twice,
// as a global and as a key; these change the key, flush, and read the global back from it. No
// balance or counter is ever written below zero: a reward is added to what is saved, a price is
// only taken when the chips cover it. Changes that belong together land in one flush, so a kill
// can never keep one half of them.
#pragma once

// "Chips_Total" and "Power_Total" = saved + the amounts (held between 0 and the int limit), flushed
// together, read back into Chips_Total and Power_Total. Anything else already written is flushed
// with them.
// With `flush` false the caller's next flush (a timer change that belongs with it) carries them.
void addToSavedBalances(int chips, int powers, bool flush = true);
// Takes `price` chips and gives `powers` when Chips_Total covers the price. False (nothing changed)
// when the chips do not suffice.
bool buyPowers(int price, int powers);
// "avalableNoOfChanceToViewVideo" = saved - 1 (never below 0), read back into the global. Not
// flushed: the caller flushes it with the reward it pays.
void useChipVideoChance();
// The chip-video chances back to their refill value, read back. Not flushed: the stop of the reward
// timer that ends the period flushes it.
void refillChipVideoChances();
// "avalableNoOfChanceToViewVideoForSpin" = global - 1 (never below 0), flushed (with the spin it
// gives, written before).
void useSpinVideoChance();
// isSpinEnable and its key; flushed unless `flush` is false.
void saveSpinEnable(bool enabled, bool flush = true);
