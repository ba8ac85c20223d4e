/*
 * Checks the image code in both directions: gradients built in memory go out through savePng and
 * come back through loadImage and readImageSize, while stored PNG, JPEG and WebP files are decoded
 * and compared with known pixels. Damaged files are made by cutting or flipping the bytes of good
 * ones and must give an empty result. The tests on the media fixture write below assetPath and
 * read logLines, which has to be empty after a success and to hold one line for a failed load or
 * save. Tests that provoke several failures in a loop therefore clear logLines before each load.
 */
#include "engine/image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <fstream>
#include <vector>

#include "tests/engine/media_fixture.h"

namespace engine::test {
namespace {

using ImageTest = MediaTest;

// Builds a test picture whose channels all differ, so swapped channels, rows or columns show up in
// a comparison. Pixel (4, 2) is {160, 120, 6, 215}. In larger pictures the casts wrap modulo 256:
// at x = 7 red is 280 - 256 = 24, which is harmless because the values only need to be repeatable.
Image gradient(int width, int height) {
    Image image;
    image.width = width;
    image.height = height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Appending in this order makes the layout row by row from y = 0, four bytes a pixel,
            // with width * height * 4 bytes in the end.
            image.pixels.insert(image.pixels.end(),
                                {static_cast<std::uint8_t>(x * 40), static_cast<std::uint8_t>(y * 60),
                                 static_cast<std::uint8_t>(x + y), static_cast<std::uint8_t>(255 - x * 10)});
        }
    }
    return image;
}

// A file that cannot be opened gives an empty vector, not an error, so a missing test file shows
// up later, in whatever uses the bytes.
std::vector<char> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces what the file held before. The stream closes on return, so a load that follows sees all
// the bytes.
void writeBytes(const std::string& path, const std::vector<char>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TEST_F(ImageTest, SavedImageLoadsBackWithTheSamePixelsTopRowFirst) {
    const Image original = gradient(5, 3);
    ASSERT_TRUE(savePng(assetPath("gradient.png"), original));

    const auto loaded = loadImage(assetPath("gradient.png"));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->width, 5);
    EXPECT_EQ(loaded->height, 3);
    EXPECT_EQ(loaded->pixels, original.pixels);

    const auto size = readImageSize(assetPath("gradient.png"));
    ASSERT_TRUE(size);
    EXPECT_EQ(*size, Size(5, 3));
    EXPECT_TRUE(logLines.empty());
}

struct ColourTypeCase {
    const char* file;
    std::vector<std::uint8_t> rgba;  // both pixels of the 2 x 1 image
};

// Needs no asset folder or log, so it derives from the plain parameterised test and reads the
// stored files directly.
class PngColourTypes : public ::testing::TestWithParam<ColourTypeCase> {};

// Grey, palette and 16-bit files all have to end up as four 8-bit channels. A file without
// transparency gets alpha 255, and grey is repeated: 200 becomes {200, 200, 200, 255}.
TEST_P(PngColourTypes, EveryColourTypeArrivesAsRgba8) {
    const auto& c = GetParam();
    const auto image = loadImage(std::string(FARKLE_TEST_DATA_DIR) + "/" + c.file);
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
        // GoogleTest accepts letters, digits and underscores in these names, so the text is cut at
        // the dot: "gray8.png" becomes "gray8". Two files differing only in extension would clash.
        std::string name = file.param.file;
        return name.substr(0, name.find('.'));
    });

TEST_F(ImageTest, TruncatedOrCorruptFilesGiveNothingAndOneLogLine) {
    ASSERT_TRUE(savePng(assetPath("good.png"), gradient(64, 64)));
    const std::vector<char> good = readBytes(assetPath("good.png"));

    // Half of the file still holds the signature and the IHDR chunk, which fill the first 33 bytes
    // of a PNG; the pixel data breaks off.
    std::vector<char> truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    writeBytes(assetPath("truncated.png"), truncated);
    // A PNG keeps its width in bytes 16 to 19 and its height in bytes 20 to 23, so 20 bytes end
    // just before the height.
    std::vector<char> headerOnly(good.begin(), good.begin() + 20);  // the IHDR chunk is cut short
    writeBytes(assetPath("header_only.png"), headerOnly);
    std::vector<char> corrupt = good;
    // Starting at byte 60 leaves the signature and IHDR alone, and stopping 20 bytes early spares
    // the closing IEND chunk, so the damage lies between them. XOR with a nonzero value changes
    // every byte it touches.
    for (std::size_t i = 60; i < corrupt.size() - 20; i += 7)
        corrupt[i] = static_cast<char>(corrupt[i] ^ 0x5A);
    writeBytes(assetPath("corrupt.png"), corrupt);
    writeBytes(assetPath("text.png"), {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'});

    for (const char* name : {"truncated.png", "header_only.png", "corrupt.png", "text.png", "absent.png"}) {
        // Without this the lines of the earlier names would add up and the count of one would fail
        // from the second name on.
        logLines.clear();
        EXPECT_FALSE(loadImage(assetPath(name))) << name;
        EXPECT_EQ(logLines.size(), 1u) << name;
        EXPECT_EQ(logCount(name), 1) << name;
    }
    // These come after the loop, so anything they log cannot disturb the counts above.
    EXPECT_FALSE(readImageSize(assetPath("header_only.png")));
    EXPECT_FALSE(readImageSize(assetPath("text.png")));
    // The header alone is intact in a truncated file, so its size is still known.
    EXPECT_EQ(readImageSize(assetPath("truncated.png")), Size(64, 64));
}

std::string dataFile(const char* name) {
    return std::string(FARKLE_TEST_DATA_DIR) + "/" + name;
}

// The pack stores images under the game's .png names whatever their format: the content decides.
struct FormatCase {
    const char* file;
    ImageFormat format;
    int width, height;
};

// The fixture base is already a GoogleTest test class, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second test base.
class ImageFormats : public MediaTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(ImageFormats, AFileIsReadByItsContentWhateverItsName) {
    const FormatCase& c = GetParam();
    const std::vector<char> bytes = readBytes(dataFile(c.file));
    // Each file is stored under the same .png name, so for the JPEG and WebP cases the extension
    // contradicts the content.
    writeBytes(assetPath("Play_BG.png"), bytes);
    // The span borrows from bytes, which must stay alive and unchanged while the view is in use.
    const std::span<const std::uint8_t> view(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    EXPECT_EQ(imageFormatOf(view), c.format);

    const auto image = loadImage(assetPath("Play_BG.png"));
    ASSERT_TRUE(image) << c.file;
    EXPECT_EQ(image->width, c.width);
    EXPECT_EQ(image->height, c.height);
    EXPECT_EQ(image->pixels.size(), static_cast<std::size_t>(c.width * c.height * 4));
    // The size is asked for twice, once by path and once from bytes in memory, and both ways must
    // agree with the decoded image.
    EXPECT_EQ(readImageSize(assetPath("Play_BG.png")), Size(static_cast<float>(c.width), static_cast<float>(c.height)));
    EXPECT_EQ(readImageSize(view, c.file), Size(static_cast<float>(c.width), static_cast<float>(c.height)));
    EXPECT_TRUE(logLines.empty());
}

INSTANTIATE_TEST_SUITE_P(Files, ImageFormats,
                         ::testing::Values(FormatCase{"gray8.png", ImageFormat::Png, 2, 1},
                                           FormatCase{"gradient_16x8.jpg", ImageFormat::Jpeg, 16, 8},
                                           FormatCase{"rgba_4x2_lossless.webp", ImageFormat::WebP, 4, 2},
                                           FormatCase{"alpha_ramp_16x8_lossy.webp", ImageFormat::WebP, 16, 8}),
                         [](const ::testing::TestParamInfo<FormatCase>& file) {
                             std::string name = file.param.file;
                             return name.substr(0, name.find('.'));
                         });

TEST_F(ImageTest, JpegAndWebpGiveTheirPixels) {
    // The JPEG (finest quantisation, chroma at half resolution) of a gradient of red across and
    // green down, blue 128: close to it everywhere (a swapped channel or a flipped image would be
    // off by a hundred), and opaque.
    const auto jpeg = loadImage(dataFile("gradient_16x8.jpg"));
    ASSERT_TRUE(jpeg);
    int worst = 0;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 16; ++x) {
            // Four bytes a pixel, 16 pixels a row: pixel (3, 2) starts at (2 * 16 + 3) * 4 = 140
            // and should be near {48, 64, 128}.
            const std::uint8_t* p = &jpeg->pixels[static_cast<std::size_t>(y * 16 + x) * 4];
            // The worst error over all pixels and colour channels is collected first, so a failure
            // reports one number instead of one line per pixel.
            worst = std::max({worst, std::abs(p[0] - x * 16), std::abs(p[1] - y * 32), std::abs(p[2] - 128)});
            EXPECT_EQ(p[3], 255);
        }
    }
    EXPECT_LE(worst, 20);

    // Lossless WebP: every visible pixel exact (colour under alpha 0 is the encoder's to choose).
    const auto lossless = loadImage(dataFile("rgba_4x2_lossless.webp"));
    ASSERT_TRUE(lossless);
    const std::vector<std::uint8_t> expected = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 10, 20, 30, 40,
                                                1, 2, 3, 255, 200, 100, 50, 255, 7, 8, 9, 10, 250, 250, 250, 250};
    for (std::size_t i = 0; i < expected.size(); i += 4) {
        // The third pixel, {0, 0, 255, 0}, takes this path: its alpha must be 0 and its colour is
        // not compared.
        if (expected[i + 3] == 0) {
            EXPECT_EQ(lossless->pixels[i + 3], 0);
            continue;
        }
        for (std::size_t c = 0; c < 4; ++c) EXPECT_EQ(lossless->pixels[i + c], expected[i + c]) << i / 4;
    }

    // Lossy WebP keeps its alpha plane exact: a ramp of 0, 17, ... 255 across.
    const auto lossy = loadImage(dataFile("alpha_ramp_16x8_lossy.webp"));
    ASSERT_TRUE(lossy);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 16; ++x) EXPECT_EQ(lossy->pixels[static_cast<std::size_t>(y * 16 + x) * 4 + 3], x * 17);
    }
}

TEST_F(ImageTest, DamagedJpegAndWebpFilesGiveNothingAndOneLogLine) {
    for (const char* file : {"gradient_16x8.jpg", "rgba_4x2_lossless.webp", "alpha_ramp_16x8_lossy.webp"}) {
        const std::vector<char> good = readBytes(dataFile(file));
        std::vector<char> truncated(good.begin(), good.begin() + static_cast<long>(good.size() * 2 / 3));
        // Twelve bytes are enough for a WebP file's RIFF and WEBP marks, so the format can be
        // recognised with no image data behind them.
        std::vector<char> signatureOnly(good.begin(), good.begin() + 12);
        std::vector<char> corrupt = good;
        // Byte 20 is where the first chunk's data starts in a WebP file, so its container header
        // stays intact and the decoder itself has to notice the damage.
        for (std::size_t i = 20; i < corrupt.size(); i += 3) corrupt[i] = static_cast<char>(corrupt[i] ^ 0xA5);
        // Each pair holds its own copy of the bytes. The name goes in front of the file name, as
        // in "corrupt_gradient_16x8.jpg", so no two cases share a path.
        for (const auto& [name, bytes] : {std::pair{"truncated", truncated}, std::pair{"signature", signatureOnly},
                                          std::pair{"corrupt", corrupt}}) {
            const std::string path = assetPath(std::string(name) + "_" + file);
            writeBytes(path, bytes);
            logLines.clear();
            EXPECT_FALSE(loadImage(path)) << path;
            EXPECT_EQ(logLines.size(), 1u) << path;
            EXPECT_EQ(logCount(path), 1) << path;
        }
    }
}

TEST_F(ImageTest, SavingRefusesAnInconsistentImageOrAnUnwritablePath) {
    Image wrong = gradient(4, 4);
    // Leaves 63 bytes where 4 x 4 pixels need 64. The refusal must come before a file is created,
    // as the last check of this test shows.
    wrong.pixels.pop_back();
    EXPECT_FALSE(savePng(assetPath("wrong.png"), wrong));
    EXPECT_FALSE(savePng(assetPath("no-such-folder/x.png"), gradient(2, 2)));
    EXPECT_EQ(logLines.size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(assetPath("wrong.png")));
}

}  // namespace
}  // namespace engine::test
