/*
 * Changes the saved balances and video chances and keeps the matching globals in step. Rewards and
 * the chip-video chances start from the store and read the global back; purchases and the
 * spin-video chances start from the global and write it out. Where no flush is made, the caller
 * must make one.
 */
#include "economy/balances.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "common/globals.h"
#include "common/saved_keys.h"
#include "engine/engine.h"

namespace {

// Added in 64 bits, so a large balance plus a reward cannot wrap: held between 0 and the int limit.
int heldSum(int balance, int amount) {
    // 2147483600 + 100 gives 2147483700 in 64 bits, which is then held at 2147483647.
    const std::int64_t sum = std::int64_t{balance} + amount;
    return static_cast<int>(std::clamp<std::int64_t>(sum, 0, std::numeric_limits<int>::max()));
}

// Does not flush, so several changes can share one.
int addToSaved(const char* key, int amount) {
    auto& store = engine::store();
    store.setInt(key, heldSum(store.getInt(key), amount));
    return store.getInt(key);
}

}  // namespace

void addToSavedBalances(int chips, int powers, bool flush) {
    addToSaved(saved_key::Chips_Total, chips);
    addToSaved(saved_key::Power_Total, powers);
    if (flush) engine::store().flush();
    Chips_Total = engine::store().getInt(saved_key::Chips_Total);
    Power_Total = engine::store().getInt(saved_key::Power_Total);
}

bool buyPowers(int price, int powers) {
    // Tested before anything changes. A negative price would add chips, so it is refused; a price
    // equal to the chips is accepted.
    if (price < 0 || powers < 0 || Chips_Total < price) return false;
    Chips_Total -= price;
    Power_Total = heldSum(Power_Total, powers);
    engine::store().setInt(saved_key::Chips_Total, Chips_Total);
    engine::store().setInt(saved_key::Power_Total, Power_Total);
    engine::store().flush();
    return true;
}

void useChipVideoChance() {
    // With 0 saved, heldSum() turns 0 - 1 back into 0.
    avalableNoOfChanceToViewVideo = addToSaved(saved_key::avalableNoOfChanceToViewVideo, -1);
}

void refillChipVideoChances() {
    engine::store().setInt(saved_key::avalableNoOfChanceToViewVideo, firstTimeAvalableNoOfChanceToViewVideo);
    avalableNoOfChanceToViewVideo = engine::store().getInt(saved_key::avalableNoOfChanceToViewVideo);
}

void useSpinVideoChance() {
    avalableNoOfChanceToViewVideoForSpin = std::max(0, avalableNoOfChanceToViewVideoForSpin - 1);
    engine::store().setInt(saved_key::avalableNoOfChanceToViewVideoForSpin, avalableNoOfChanceToViewVideoForSpin);
    engine::store().flush();
}

void saveSpinEnable(bool enabled, bool flush) {
    isSpinEnable = enabled;
    engine::store().setBool(saved_key::isSpinEnable, enabled);
    if (flush) engine::store().flush();
}
