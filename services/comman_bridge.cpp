#include "services/comman_bridge.h"

#include "app/globals.h"
#include "app/saved_keys.h"
#include "engine/engine.h"

namespace {

// Timer records are decimal texts of the millisecond count.
void saveMilliseconds(const char* key, std::int64_t value) {
    engine::store().setString(key, std::to_string(value));
    engine::store().flush();
}

}  // namespace

CommanBridge* CommanBridge::getInstance() {
    static CommanBridge instance;
    return &instance;
}

std::int64_t CommanBridge::getCurrentTime() const {
    return engine::wallClock().nowMs();
}

void CommanBridge::stopRewardAdTimer() {
    nextRewardAdSeconds = 0;
    nextRewardAdTime = 0;
    saveMilliseconds(saved_key::nextRewardAdSeconds, nextRewardAdSeconds);
    saveMilliseconds(saved_key::nextRewardAdTime, nextRewardAdTime);
}

void CommanBridge::stopSpinTimer() {
    nextSpinSeconds = 0;
    nextSpinTime = 0;
    isSpinTimerStart = false;
    saveMilliseconds(saved_key::nextSpinSeconds, nextSpinSeconds);
    saveMilliseconds(saved_key::nextSpinTime, nextSpinTime);
}
