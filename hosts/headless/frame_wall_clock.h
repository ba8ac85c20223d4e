// The wall clock of a session that must repeat exactly: it starts at a given moment and moves only
// with the frames the host steps (1/60 s each moves it by 16 or 17 ms, keeping the fraction) and
// with explicit moves (a scenario's "clock +S", the time a recorded desktop spent minimised).
#pragma once

#include <cstdint>

#include "engine/clock.h"

class FrameWallClock : public engine::WallClock {
public:
    // 2023-11-14 22:13:20 UTC: where seeded runs start when no start is given.
    static constexpr std::int64_t kFixedStartMs = 1'700'000'000'000;

    explicit FrameWallClock(std::int64_t startMs) : start_(startMs), now_(startMs) {}

    std::int64_t nowMs() const override { return now_; }
    std::int64_t startMs() const { return start_; }

    void advanceFrame(double seconds) {
        remainderMs_ += seconds * 1000.0;
        const auto whole = static_cast<std::int64_t>(remainderMs_);
        remainderMs_ -= static_cast<double>(whole);
        now_ += whole;
    }
    void advanceMs(std::int64_t ms) { now_ += ms; }

private:
    std::int64_t start_;
    std::int64_t now_;
    double remainderMs_ = 0;
};
