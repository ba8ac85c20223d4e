#include <gtest/gtest.h>

#include <climits>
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

// The numbers a seed deals are fixed here, whatever the C++ library and the processor: these are the
// draws libstdc++'s uniform_int_distribution and uniform_real_distribution gave on x86-64, which
// libc++'s do not give (a seeded game would deal other dice on the phone).
TEST(SharedRandom, ASeedDealsTheSameNumbersWithEveryLibraryAndProcessor) {
    struct Case {
        int low, high;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {1, 6, {4, 5, 5, 5, 2, 4, 1, 6, 2, 6, 1, 1, 5, 5, 5, 5}},
        {-100, 100, {18, 52, 40, 48, -63, 19}},
        {INT_MIN, INT_MAX, {378019464, 1104465402, 855165536, 1025411712}},
        {0, INT_MAX - 1, {1262751555, 1625974524, 1501324591, 1586447679}},
    };
    for (const auto& c : cases) {
        std::mt19937 engine(2024);
        std::vector<int> drawn;
        for (std::size_t i = 0; i < c.expected.size(); ++i) drawn.push_back(uniformInt(engine, c.low, c.high));
        EXPECT_EQ(drawn, c.expected) << "[" << c.low << ", " << c.high << "]";
    }

    std::mt19937 units(2024);
    for (const float expected : {0.588014543f, 0.757153392f, 0.69910872f, 0.738747239f}) {
        EXPECT_EQ(uniformUnit(units), expected);
    }

    // The shared engine deals through the same draws.
    seedSharedRandom(2024);
    EXPECT_EQ(draws(16), cases[0].expected);
}

}  // namespace
}  // namespace engine
