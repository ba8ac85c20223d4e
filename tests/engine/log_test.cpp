/*
 * Checks where a formatted log line goes: to a LogCapture while one is alive, otherwise to
 * standard error behind a "farkle: " prefix.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/log.h"
#include "tests/support/log_capture.h"

namespace engine {
namespace {

TEST(Log, ASinkGetsOneLineWithoutItsEnding) {
    test_support::LogCapture capture;
    log("Video Chance : %d\n", 7);
    // The expected line is 5 + 2000 + 4 characters, so any shorter cut-off fails the comparison.
    const std::string longText(2000, 'x');
    log("long %s end", longText.c_str());
    ASSERT_EQ(capture.lines.size(), 2u);
    EXPECT_EQ(capture.lines[0], "Video Chance : 7");
    EXPECT_EQ(capture.lines[1], "long " + longText + " end");
}

TEST(Log, WithoutASinkLinesGoToStandardErrorPrefixed) {
    ::testing::internal::CaptureStderr();
    log("Get Ad Values Call");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "farkle: Get Ad Values Call\n");
}

}  // namespace
}  // namespace engine
