// The device-services bridge, one object for the whole process. For now it holds what launch needs of
// the countdown timers: the wall clock and the two stop operations. Times are milliseconds.
#pragma once

#include <cstdint>
#include <string>

class CommanBridge {
  public:
    // Created on first use; lives until the process ends.
    static CommanBridge* getInstance();

    // The wall clock: milliseconds since the Unix epoch.
    std::int64_t getCurrentTime() const;
    // Reward timer stopped: duration and end 0, both saved.
    void stopRewardAdTimer();
    // Spin timer stopped: duration and end 0, both saved; the timer no longer counts.
    void stopSpinTimer();

  private:
    CommanBridge() = default;
};
