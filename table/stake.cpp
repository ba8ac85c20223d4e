/*
 * Works out what a stake pays at a level, and starts a staked game by setting its terms and saving
 * the reduced chip balance.
 */
#include "table/stake.h"

#include "common/globals.h"
#include "common/saved_keys.h"
#include "engine/engine.h"

namespace {

bool isLevel(int level) {
    return level >= 0 && level < 8;
}

}  // namespace

int winFor(int stake, int level) {
    if (!isLevel(level)) return 0;
    // Multiplied in 64 bits, as payout times stake can pass the int limit before the division by
    // ten.
    return static_cast<int>(static_cast<long long>(Bet_Priz_L[level]) * stake / 10);
}

bool takeStake(int stake, int level) {
    // A negative stake would pass the balance check and add chips when subtracted.
    if (stake < 0 || Chips_Total < stake) return false;
    Bet_Price = stake;
    Goal = isLevel(level) ? Goal_L_Prize[level] : 0;
    Win_Chips = winFor(stake, level);
    Chips_Total -= stake;
    engine::store().setInt(saved_key::Chips_Total, Chips_Total);
    engine::store().flush();
    return true;
}
