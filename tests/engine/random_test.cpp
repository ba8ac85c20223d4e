#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/random.h"
#include "tests/support/log_capture.h"

namespace engine {
namespace {

std::vector<int> draws(int count) {
    std::vector<int> out;
    for (int i = 0; i < count; ++i) out.push_back(randomInt(1, 6));
    return out;
}

TEST(SharedRandom, TheSameSeedReplaysTheSameDraws) {
    seedSharedRandom(2024);
    const std::vector<int> first = draws(50);
    seedSharedRandom(2024);
    EXPECT_EQ(draws(50), first);
    seedSharedRandom(2025);
    EXPECT_NE(draws(50), first);
}

TEST(SharedRandom, DrawsCoverTheClosedRange) {
    seedSharedRandom(7);
    std::set<int> seen;
    for (const int v : draws(2000)) {
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 6);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 6u);
    EXPECT_EQ(randomInt(4, 4), 4);
}

TEST(SharedRandom, AReversedRangeIsLoggedAndSwapped) {
    test_support::LogCapture log;
    for (int i = 0; i < 100; ++i) {
        const int v = randomInt(10, 8);
        ASSERT_GE(v, 8);
        ASSERT_LE(v, 10);
    }
    EXPECT_EQ(log.lines.size(), 100u);
}

}  // namespace
}  // namespace engine
