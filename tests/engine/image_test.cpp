#include "engine/image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "tests/engine/media_fixture.h"

namespace engine::test {
namespace {

using ImageTest = MediaTest;

Image gradient(int width, int height) {
    Image image;
    image.width = width;
    image.height = height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.pixels.insert(image.pixels.end(),
                                {static_cast<std::uint8_t>(x * 40), static_cast<std::uint8_t>(y * 60),
                                 static_cast<std::uint8_t>(x + y), static_cast<std::uint8_t>(255 - x * 10)});
        }
    }
    return image;
}

std::vector<char> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::string& path, const std::vector<char>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TEST_F(ImageTest, SavedImageLoadsBackWithTheSamePixelsTopRowFirst) {
    const Image original = gradient(5, 3);
    ASSERT_TRUE(savePng(assetPath("gradient.png"), original));

    const auto loaded = loadPng(assetPath("gradient.png"));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->width, 5);
    EXPECT_EQ(loaded->height, 3);
    EXPECT_EQ(loaded->pixels, original.pixels);

    const auto size = readPngSize(assetPath("gradient.png"));
    ASSERT_TRUE(size);
    EXPECT_EQ(*size, Size(5, 3));
    EXPECT_TRUE(logLines.empty());
}

struct ColourTypeCase {
    const char* file;
    std::vector<std::uint8_t> rgba;  // both pixels of the 2 x 1 image
};

class PngColourTypes : public ::testing::TestWithParam<ColourTypeCase> {};

TEST_P(PngColourTypes, EveryColourTypeArrivesAsRgba8) {
    const auto& c = GetParam();
    const auto image = loadPng(std::string(FARKLE_TEST_DATA_DIR) + "/" + c.file);
    ASSERT_TRUE(image) << c.file;
    EXPECT_EQ(image->width, 2);
    EXPECT_EQ(image->height, 1);
    EXPECT_EQ(image->pixels, c.rgba) << c.file;
}

INSTANTIATE_TEST_SUITE_P(
    Files, PngColourTypes,
    ::testing::Values(ColourTypeCase{"gray8.png", {0, 0, 0, 255, 200, 200, 200, 255}},
                      ColourTypeCase{"gray_alpha8.png", {10, 10, 10, 255, 240, 240, 240, 128}},
                      ColourTypeCase{"rgb16.png", {255, 0, 0, 255, 0, 128, 255, 255}},
                      // 1-bit palette with per-entry transparency
                      ColourTypeCase{"palette_trns.png", {255, 0, 0, 255, 0, 255, 0, 64}},
                      ColourTypeCase{"rgb8_interlaced.png", {1, 2, 3, 255, 4, 5, 6, 255}}),
    [](const ::testing::TestParamInfo<ColourTypeCase>& file) {
        std::string name = file.param.file;
        return name.substr(0, name.find('.'));
    });

TEST_F(ImageTest, TruncatedOrCorruptFilesGiveNothingAndOneLogLine) {
    ASSERT_TRUE(savePng(assetPath("good.png"), gradient(64, 64)));
    const std::vector<char> good = readBytes(assetPath("good.png"));

    std::vector<char> truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    writeBytes(assetPath("truncated.png"), truncated);
    std::vector<char> headerOnly(good.begin(), good.begin() + 20);  // the IHDR chunk is cut short
    writeBytes(assetPath("header_only.png"), headerOnly);
    std::vector<char> corrupt = good;
    for (std::size_t i = 60; i < corrupt.size() - 20; i += 7)
        corrupt[i] = static_cast<char>(corrupt[i] ^ 0x5A);
    writeBytes(assetPath("corrupt.png"), corrupt);
    writeBytes(assetPath("text.png"), {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'});

    for (const char* name : {"truncated.png", "header_only.png", "corrupt.png", "text.png", "absent.png"}) {
        logLines.clear();
        EXPECT_FALSE(loadPng(assetPath(name))) << name;
        EXPECT_EQ(logLines.size(), 1u) << name;
        EXPECT_EQ(logCount(name), 1) << name;
    }
    EXPECT_FALSE(readPngSize(assetPath("header_only.png")));
    EXPECT_FALSE(readPngSize(assetPath("text.png")));
    // The header alone is intact in a truncated file, so its size is still known.
    EXPECT_EQ(readPngSize(assetPath("truncated.png")), Size(64, 64));
}

TEST_F(ImageTest, SavingRefusesAnInconsistentImageOrAnUnwritablePath) {
    Image wrong = gradient(4, 4);
    wrong.pixels.pop_back();
    EXPECT_FALSE(savePng(assetPath("wrong.png"), wrong));
    EXPECT_FALSE(savePng(assetPath("no-such-folder/x.png"), gradient(2, 2)));
    EXPECT_EQ(logLines.size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(assetPath("wrong.png")));
}

}  // namespace
}  // namespace engine::test
