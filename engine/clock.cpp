/*
 * Reads the system clock in whole milliseconds, which can jump when the device's time is changed.
 */
#include "engine/clock.h"

#include <chrono>

namespace engine {

std::int64_t SystemWallClock::nowMs() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace engine
