#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "engine/decimal_text.h"

namespace engine {
namespace {

// Run in every build (libstdc++, libc++, arm64, armv7): each library reaches the same values by its
// own road.
TEST(DecimalText, ReadsTheWholeTextAsTheSameCorrectlyRoundedNumberOrNothing) {
    struct Case {
        const char* text;
        std::optional<double> expected;
    };
    const Case cases[] = {
        {"0.5", 0.5},
        {"-3", -3.0},
        {"1e-3", 1e-3},
        {".25", 0.25},
        {"12.5E2", 1250.0},
        {"0.1", 0.1},
        {"2.2250738585072014e-308", 2.2250738585072014e-308},
        {"4.9e-324", 4.9e-324},  // the smallest subnormal
        {"0", 0.0},
        {"", std::nullopt},
        {" 12", std::nullopt},
        {"12 ", std::nullopt},
        {"+1", std::nullopt},
        {"12abc", std::nullopt},
        {"1,5", std::nullopt},  // never a locale's comma
        {"0x10", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"1e400", std::nullopt},
        {"1e-400", std::nullopt},
        {"-", std::nullopt},
        {"1e", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseDouble(c.text), c.expected) << '"' << c.text << '"';
    }
    EXPECT_TRUE(std::signbit(parseDouble("-0").value_or(1.0)));
}

TEST(DecimalText, FloatsAreRoundedOnceFromTheText) {
    struct Case {
        const char* text;
        std::optional<float> expected;
    };
    const Case cases[] = {
        {"0.1", 0.1f},
        {"1136", 1136.0f},
        {"3.4028235e38", std::numeric_limits<float>::max()},
        {"1e-45", std::numeric_limits<float>::denorm_min()},
        // Halfway between two floats in double but not in the text: rounding through double first
        // would give the other float.
        {"1.00000005960464477539062501", 1.00000011920928955078125f},
        {"3.5e38", std::nullopt},
        {"1e-50", std::nullopt},
        {"abc", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseFloat(c.text), c.expected) << '"' << c.text << '"';
    }
}

}  // namespace
}  // namespace engine
