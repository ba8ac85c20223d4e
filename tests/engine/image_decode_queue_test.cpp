#include "engine/image_decode_queue.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/image.h"
#include "tests/support/log_capture.h"

namespace engine {
namespace {

std::vector<std::uint8_t> testFile(const std::string& name) {
    std::ifstream in(std::string(FARKLE_TEST_DATA_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const char* const kFormats[] = {"rgb8_interlaced.png", "palette_trns.png", "gradient_16x8.jpg",
                                "rgba_4x2_lossless.webp", "alpha_ramp_16x8_lossy.webp"};

// Whatever the format, what the queue gives is what decodeImage() gives on this thread.
TEST(ImageDecodeQueue, GivesThePixelsDecodeImageGivesForEveryFormat) {
    ImageDecodeQueue queue(3);
    for (const char* name : kFormats) queue.add(name, testFile(name));
    for (const char* name : kFormats) {
        SCOPED_TRACE(name);
        const auto expected = decodeImage(testFile(name), name);
        ASSERT_TRUE(expected);
        const auto taken = queue.take(name);  // from a worker, or decoded here if none had begun it
        ASSERT_TRUE(taken);
        EXPECT_EQ(taken->width, expected->width);
        EXPECT_EQ(taken->height, expected->height);
        EXPECT_EQ(taken->pixels, expected->pixels);
        EXPECT_FALSE(queue.holds(name)) << "taken once";
        EXPECT_FALSE(queue.take(name)) << "taken once";
    }
}

// The workers log nothing, whatever they meet: a file that does not decode comes back empty and
// the caller, decoding it again, says why.
TEST(ImageDecodeQueue, AFileThatDoesNotDecodeComesBackEmptyWithoutALogLine) {
    test_support::LogCapture capture;
    ImageDecodeQueue queue(1);
    const std::vector<std::uint8_t> broken = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
    auto truncated = testFile("gradient_16x8.jpg");
    truncated.resize(truncated.size() / 3);
    queue.add("Broken.png", broken);
    queue.add("Truncated.png", truncated);
    EXPECT_FALSE(queue.take("Broken.png"));
    EXPECT_FALSE(queue.take("Truncated.png"));
    EXPECT_FALSE(queue.take("Never_Added.png"));
    EXPECT_EQ(queue.size(), 0u);
    EXPECT_TRUE(capture.lines.empty()) << capture.lines.front();
}

// Cleared, or destroyed, with decodes queued and under way: nothing is left, nothing waits for ever,
// and the memory goes (the sanitizer build would report a leak or a use after free).
TEST(ImageDecodeQueue, ClearingOrDestroyingItWithDecodesUnderWayLeavesNothing) {
    const auto bytes = testFile("rgb8_interlaced.png");
    {
        ImageDecodeQueue queue(2);
        for (int i = 0; i < 50; ++i) queue.add("Image_" + std::to_string(i) + ".png", bytes);
        EXPECT_TRUE(queue.holds("Image_49.png"));
        EXPECT_EQ(queue.size(), 50u);
        queue.clear();
        EXPECT_EQ(queue.size(), 0u);
        EXPECT_FALSE(queue.take("Image_0.png"));
        queue.add("Image_0.png", bytes);  // a key cleared while decoding is queued afresh
        for (int i = 0; i < 50; ++i) queue.add("Again_" + std::to_string(i) + ".png", bytes);
    }  // destroyed with work queued
    ImageDecodeQueue unused(2);  // never handed a file: no thread to stop
    EXPECT_EQ(unused.size(), 0u);
}

TEST(ImageDecodeQueue, AKeyAlreadyHeldIsNotQueuedTwice) {
    ImageDecodeQueue queue(1);
    queue.add("Dice_1.png", testFile("gradient_16x8.jpg"));
    queue.add("Dice_1.png", testFile("rgba_4x2_lossless.webp"));
    EXPECT_EQ(queue.size(), 1u);
    const auto taken = queue.take("Dice_1.png");
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->width, 16) << "the first file's pixels";
    EXPECT_EQ(queue.size(), 0u);
}

}  // namespace
}  // namespace engine
