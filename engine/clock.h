// The wall clock in milliseconds since the Unix epoch. Injectable so tests can jump hours ahead.
#pragma once

#include <cstdint>

namespace engine {

class WallClock {
public:
    virtual ~WallClock() = default;
    virtual std::int64_t nowMs() const = 0;
};

class SystemWallClock : public WallClock {
public:
    std::int64_t nowMs() const override;
};

class ManualWallClock : public WallClock {
public:
    explicit ManualWallClock(std::int64_t startMs = 1'700'000'000'000) : now_(startMs) {}
    std::int64_t nowMs() const override { return now_; }
    void advanceMs(std::int64_t ms) { now_ += ms; }
    void setMs(std::int64_t ms) { now_ = ms; }

private:
    std::int64_t now_;
};

}  // namespace engine
