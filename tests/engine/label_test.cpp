/*
 * Checks text labels in two stages. The first group compares content sizes for wrapping, styles,
 * encodings and font fallback, where relations between labels matter more than absolute numbers,
 * as these depend on the font. The second group draws labels and examines the bitmap and quad that
 * reach the renderer, including when a new bitmap is made and an old one freed. Both groups copy a
 * font into the assets first, because the labels load it from there by name.
 */
#include "engine/label.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>

#include "tests/engine/media_fixture.h"

namespace engine::test {
namespace {

constexpr float kSize = 40;

// The font name must match the one the fixtures copy in. A line width of 0 means that lines are
// not wrapped.
std::unique_ptr<Label> ttf(const std::string& text, float lineWidth = 0, TextAlign align = TextAlign::Left) {
    return Label::createWithTTF(text, "adventpro.ttf", kSize, lineWidth, align);
}

class LabelMeasuring : public MediaTest {
  protected:
    // GoogleTest builds a fresh fixture for each test, so the font is in place before the body
    // runs. Without it the labels would fall back to a system font and log a line.
    LabelMeasuring() { copyFontAs("adventpro.ttf"); }
};

TEST_F(LabelMeasuring, WiderTextIsWiderAndLineBreaksAddLines) {
    const Size score = ttf("SCORE")->contentSize();
    const Size longer = ttf("SCORE : 1250")->contentSize();
    const Size twoLines = ttf("SCORE\n1250")->contentSize();
    const Size number = ttf("1250")->contentSize();

    EXPECT_GT(score.width, 0);
    EXPECT_GT(score.height, kSize * 0.9f);
    EXPECT_GT(longer.width, score.width);
    // Line height comes from the font and not from the letters in the text, so heights can be
    // compared exactly, here and in the tests below.
    EXPECT_EQ(longer.height, score.height);
    EXPECT_EQ(twoLines.height, 2 * score.height);
    // The widest line sets the width, whichever of the two it is.
    EXPECT_EQ(twoLines.width, std::max(score.width, number.width));
    EXPECT_EQ(ttf("a\n\nb")->contentSize().height, 3 * score.height) << "an empty line still counts";
    EXPECT_TRUE(logLines.empty());
}

TEST_F(LabelMeasuring, WordsWrapAtTheLineWidth) {
    const std::string text = "Watch a short video and earn one hundred free chips";
    const Size single = ttf(text)->contentSize();
    const Size wrapped = ttf(text, 300)->contentSize();

    EXPECT_GT(single.width, 300);
    EXPECT_LE(wrapped.width, 300);
    EXPECT_GT(wrapped.width, 150) << "lines are filled before breaking";
    // A label's height is a whole multiple of one line's height, so the quotient is the number of
    // lines.
    const float lines = wrapped.height / single.height;
    EXPECT_GE(lines, 2);
    EXPECT_EQ(lines, std::floor(lines)) << "whole lines only";

    // A word that alone exceeds the width keeps its own line rather than vanishing.
    const Size longWord = ttf("Supercalifragilistic", 50)->contentSize();
    // The width is exceeded, and the unchanged height shows that the word was not broken up
    // either.
    EXPECT_GT(longWord.width, 50);
    EXPECT_EQ(longWord.height, single.height);
}

TEST_F(LabelMeasuring, AlignmentAndColourDoNotChangeTheSize) {
    const std::string text = "5000 COINS\nRewarded";
    const Size left = ttf(text, 0, TextAlign::Left)->contentSize();
    EXPECT_EQ(ttf(text, 0, TextAlign::Center)->contentSize(), left);
    EXPECT_EQ(ttf(text, 0, TextAlign::Right)->contentSize(), left);
    // Colour and shadow are set after creation, so this also shows that the setters leave the
    // measured size alone.
    auto label = ttf(text);
    label->setTextColor({119, 21, 0, 255});
    label->enableShadow({10, 10, 10, 255}, {-2, 0});
    EXPECT_EQ(label->contentSize(), left) << "a shadow is drawn outside the content";
}

TEST_F(LabelMeasuring, StyleChangesThatMoveLettersChangeTheSize) {
    const Size plain = ttf("Next Spin 01:00:00")->contentSize();

    auto outlined = ttf("Next Spin 01:00:00");
    outlined->enableOutline({140, 29, 160, 255}, 2);
    // An outline of 2 goes round all sides: 2 left and 2 right make the width 4 larger, and the
    // height likewise.
    EXPECT_EQ(outlined->contentSize(), Size(plain.width + 4, plain.height + 4));
    outlined->disableOutline();
    // Exact equality, so nothing of the outline may remain in the measurement once it is off.
    EXPECT_EQ(outlined->contentSize(), plain);

    auto bold = ttf("Next Spin 01:00:00");
    bold->enableBold();
    EXPECT_GT(bold->contentSize().width, plain.width);
    EXPECT_EQ(bold->contentSize().height, plain.height);

    auto wrapped = ttf("Next Spin 01:00:00");
    // Half the width of the single line forces at least one break, and the label has to measure
    // itself again after the change.
    wrapped->setLineWidth(plain.width / 2);
    EXPECT_GT(wrapped->contentSize().height, plain.height);
}

TEST_F(LabelMeasuring, TextIsUtf8) {
    // These two bytes encode one letter. Read byte by byte they would be two letters and wider
    // than "e".
    EXPECT_EQ(ttf("\xc3\xa9")->contentSize().width, ttf("e")->contentSize().width) << "é is one letter";
    // A byte that is not valid UTF-8 still takes up room: the text is neither cut off there nor
    // closed up as if the byte were absent.
    EXPECT_GT(ttf("bad \xff byte")->contentSize().width, ttf("bad  byte")->contentSize().width);
}

TEST_F(LabelMeasuring, EmptyTextHasNoSizeAndDrawsNothing) {
    auto label = ttf("");
    EXPECT_EQ(label->contentSize(), Size());
    auto ctx = context();
    label->draw(ctx, Affine::identity(), 255);
    EXPECT_TRUE(renderer->quads.empty());
    // Text set later must replace the empty measurement, not be hidden by a remembered one.
    label->setString("100");
    EXPECT_GT(label->contentSize().width, 0);
}

TEST_F(LabelMeasuring, MeasuringNeedsNoRasterising) {
    auto label = ttf("GOAL : 6000");
    label->setColor({10, 20, 30});
    auto ctx = context();
    // In this group drawing submits a quad the size of the content box without uploading a bitmap,
    // so placement and colour can be tested alone.
    label->draw(ctx, Affine::translation(5, 6), 200);
    EXPECT_EQ(renderer->uploads, 0);
    ASSERT_EQ(renderer->quads.size(), 1u);
    EXPECT_EQ(renderer->quads[0].corner[0], Vec2(5, 6));
    // Corners 0 and 2 are opposite: the first is the translated origin, the second lies a full
    // content size away.
    EXPECT_EQ(renderer->quads[0].corner[2],
              Vec2(5 + label->contentSize().width, 6 + label->contentSize().height));
    // The node's colour supplies red, green and blue, and the opacity passed to draw supplies the
    // alpha of 200.
    EXPECT_EQ(renderer->quads[0].color, (Color4{10, 20, 30, 200}));
}

TEST_F(LabelMeasuring, MissingFontFileLogsOnceAndFallsBackToTheSystemFont) {
    auto first = Label::createWithTTF("PLAY", "nosuch.ttf", kSize);
    // The second label asks for the same missing font to show that the line is logged once per
    // font, not once per label.
    auto second = Label::createWithTTF("PLAY", "nosuch.ttf", kSize);
    EXPECT_GT(first->contentSize().width, 0);
    EXPECT_EQ(logLines.size(), 1u);
    EXPECT_EQ(logCount("missing font 'nosuch.ttf'"), 1);
}

TEST_F(LabelMeasuring, UnreadableFontFileFallsBackToo) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // label opens the file.
    std::ofstream(assetPath("broken.ttf")) << "not a font";
    auto label = Label::createWithTTF("PLAY", "broken.ttf", kSize);
    EXPECT_GT(label->contentSize().width, 0);
    EXPECT_EQ(logCount("broken.ttf"), 1);
}

TEST_F(LabelMeasuring, SystemFontsAreFoundByFamilyWithAFallback) {
    // The family has to be available on the machine that runs the test; a substitute would log a
    // line and fail the check below.
    auto dejavu = Label::createWithSystemFont("12345", "DejaVu Sans", 48);
    EXPECT_GT(dejavu->contentSize().width, 0);
    EXPECT_TRUE(logLines.empty());

    auto substitute = Label::createWithSystemFont("12345", "No Such Family Qwerty", 48);
    // The label is thrown away at once; it is made just to give the message a chance to appear
    // twice.
    Label::createWithSystemFont("12345", "No Such Family Qwerty", 48);
    EXPECT_GT(substitute->contentSize().width, 0);
    EXPECT_EQ(logCount("No Such Family Qwerty"), 1);
}

TEST_F(LabelMeasuring, ASystemFamilyThePackCarriesComesFromThePack) {
    // The same font goes in under the family's name plus ".ttf", so equal widths at equal size
    // show which face was used.
    copyFontAs("Packed Family Qwerty.ttf");
    auto packed = Label::createWithSystemFont("SCORE : 1250", "Packed Family Qwerty", kSize);
    EXPECT_EQ(packed->contentSize().width, ttf("SCORE : 1250")->contentSize().width)
        << "the pack's face, not an installed substitute";
    EXPECT_TRUE(logLines.empty()) << "no substitute was looked for";
}

// ---- rasterising --------------------------------------------------------------------------------

class LabelPixels : public PixelMediaTest {
  protected:
    LabelPixels() { copyFontAs("adventpro.ttf"); }

    // Draws at one pixel a point and returns the renderer's last upload by reference. The next
    // upload replaces it, so callers that compare two images store copies. If the draw uploads
    // nothing, the result is an earlier image.
    const Image& drawAndCapture(Label& label) {
        auto ctx = context();
        label.draw(ctx, Affine::identity(), 255);
        return renderer->lastUpload;
    }

    // The test function gets a pointer to the four bytes of a pixel: red, green, blue, alpha.
    static int countPixels(const Image& image, const std::function<bool(const std::uint8_t*)>& test) {
        int count = 0;
        for (std::size_t i = 0; i < image.pixels.size(); i += 4) count += test(&image.pixels[i]) ? 1 : 0;
        return count;
    }
    // Walks down a single column, which is how the tests see what touches an edge. x must lie
    // between 0 and width - 1; it is not checked.
    static int countInColumn(const Image& image, int x,
                             const std::function<bool(const std::uint8_t*)>& test) {
        int count = 0;
        for (int y = 0; y < image.height; ++y)
            count += test(&image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4]);
        return count;
    }
    // The thresholds leave out the half-transparent pixels at the edges of letters, so just the
    // solid parts count.
    static bool isWhite(const std::uint8_t* p) {
        return p[3] > 200 && p[0] > 200 && p[1] > 200 && p[2] > 200;
    }
    // The red limit of 180 lies barely below the outline colours used here, whose red is 185; a
    // darker outline would not be counted.
    static bool isRed(const std::uint8_t* p) { return p[3] > 200 && p[0] > 180 && p[1] < 60 && p[2] < 60; }
    static bool isBlue(const std::uint8_t* p) { return p[3] > 200 && p[2] > 180 && p[0] < 60 && p[1] < 60; }
    // Any trace of the blue shadow, however faint its edge (colours are stored unpremultiplied).
    static bool hasBlue(const std::uint8_t* p) { return p[3] > 0 && p[2] > 180 && p[0] < 60 && p[1] < 60; }
};

TEST_F(LabelPixels, RasterisesOnlyAfterAChange) {
    auto label = ttf("SCORE : 0");
    auto ctx = context();
    // Three frames give three quads but share one bitmap.
    for (int frame = 0; frame < 3; ++frame) label->draw(ctx, Affine::identity(), 255);
    EXPECT_EQ(renderer->uploads, 1);
    EXPECT_EQ(renderer->quads.size(), 3u);

    label->setString("SCORE : 0");
    label->draw(ctx, Affine::identity(), 255);
    EXPECT_EQ(renderer->uploads, 1) << "the same text keeps its bitmap";

    label->setString("SCORE : 50");
    label->draw(ctx, Affine::identity(), 255);
    EXPECT_EQ(renderer->uploads, 2);
    EXPECT_EQ(renderer->live.size(), 1u) << "the old bitmap is freed";

    label->setTextColor({119, 21, 0, 255});
    label->draw(ctx, Affine::identity(), 255);
    // The text colour is part of the bitmap, so changing it costs a new upload even though the
    // text is the same.
    EXPECT_EQ(renderer->uploads, 3);

    // Destroyed by hand while the renderer still exists, so the list of live textures can be
    // checked afterwards.
    label.reset();
    EXPECT_TRUE(renderer->live.empty()) << "a destroyed label frees its texture";
}

TEST_F(LabelPixels, ImageHoldsTheTextColourAndTheQuadTheNodeTint) {
    auto label = ttf("WIN");
    label->setTextColor({240, 244, 109, 255});
    label->setColor({255, 0, 0});
    auto ctx = context();
    label->draw(ctx, Affine::identity(), 150);
    const Image& image = renderer->lastUpload;
    // Counts solid letter pixels by exact colour. If the red tint were mixed into the bitmap,
    // green and blue would not match.
    const int solid = countPixels(image, [](const std::uint8_t* p) {
        return p[3] == 255 && p[0] == 240 && p[1] == 244 && p[2] == 109;
    });
    EXPECT_GT(solid, 20);
    ASSERT_EQ(renderer->quads.size(), 1u);
    const Quad& quad = renderer->quads[0];
    EXPECT_EQ(quad.color, (Color4{255, 0, 0, 150}));
    // Corner 1 lies to the right of corner 0 and corner 3 above it. At one pixel a point the quad
    // measures exactly what the image does.
    EXPECT_EQ(quad.corner[1].x - quad.corner[0].x, static_cast<float>(image.width));
    EXPECT_EQ(quad.corner[3].y - quad.corner[0].y, static_cast<float>(image.height));
    // The letters lie within the content box (give or take the glyphs' side bearings).
    EXPECT_GE(quad.corner[0].x, -2);
    EXPECT_LE(quad.corner[2].x, label->contentSize().width + 2);
}

TEST_F(LabelPixels, OutlineSurroundsTheLetters) {
    auto plain = ttf("Get 100 Coins");
    const Image plainImage = drawAndCapture(*plain);
    auto outlined = ttf("Get 100 Coins");
    outlined->enableOutline({185, 5, 4, 255}, 3);
    const Image outlinedImage = drawAndCapture(*outlined);

    // An outline of 3 should add about 6 pixels each way; asking for 5 leaves room for rounding at
    // the edges of the glyphs.
    EXPECT_GE(outlinedImage.width, plainImage.width + 5);
    EXPECT_GE(outlinedImage.height, plainImage.height + 5);
    EXPECT_EQ(countPixels(plainImage, isRed), 0);
    EXPECT_GT(countPixels(outlinedImage, isRed), 100);
    // The outline may cover part of the letters' edges, so half of the plain label's white pixels
    // is enough.
    EXPECT_GT(countPixels(outlinedImage, isWhite), countPixels(plainImage, isWhite) / 2)
        << "the fill is drawn over the outline";
}

TEST_F(LabelPixels, ShadowIsDrawnFirstAtItsOffset) {
    auto plain = ttf("SCORE");
    const Image plainImage = drawAndCapture(*plain);
    const Quad plainQuad = renderer->quads.back();

    auto shadowed = ttf("SCORE");
    shadowed->enableShadow({0, 0, 255, 255}, {4, -4});  // right and down
    const Image shadowImage = drawAndCapture(*shadowed);
    const Quad shadowQuad = renderer->quads.back();

    // The image has to hold the letters and their shifted copy: an offset of 4 adds 4 columns and
    // 4 rows.
    EXPECT_EQ(shadowImage.width, plainImage.width + 4);
    EXPECT_EQ(shadowImage.height, plainImage.height + 4);
    EXPECT_GT(countInColumn(shadowImage, shadowImage.width - 1, hasBlue), 0)
        << "the shadow sticks out on the right";
    EXPECT_EQ(countInColumn(shadowImage, 0, hasBlue), 0) << "and not on the left";
    EXPECT_GT(countPixels(shadowImage, isWhite), countPixels(plainImage, isWhite) / 2)
        << "letters cover their shadow";
    // The letters stay where they were; the image grows to the right and downwards.
    EXPECT_EQ(shadowQuad.corner[3], plainQuad.corner[3]);
    // Corner 3 is the top left and stays put; corner 1 is the bottom right and moves with the
    // shadow. Points count upwards, so -4 is down.
    EXPECT_EQ(shadowQuad.corner[1], plainQuad.corner[1] + Vec2(4, -4));

    // The opposite direction makes room on the left: the image is 2 wider and the shadow now
    // reaches column 0, which was free of blue above.
    auto leftShadow = ttf("SCORE");
    leftShadow->enableShadow({0, 0, 255, 255}, {-2, 0});
    const Image leftImage = drawAndCapture(*leftShadow);
    EXPECT_EQ(leftImage.width, plainImage.width + 2);
    EXPECT_GT(countInColumn(leftImage, 0, hasBlue), 0);
}

// On a screen of two pixels a point the text is rasterised with twice the pixels each way, outline
// and shadow included, while the label measures and lies exactly as at one pixel a point.
TEST_F(LabelPixels, ScaleGivesMorePixelsAndTheSameSizeInPoints) {
    auto label = ttf("SCORE : 1250", 200);
    label->enableOutline({185, 5, 4, 255}, 2);
    label->enableShadow({0, 0, 255, 255}, {3, -3});
    const Size measured = label->contentSize();
    const Image one = drawAndCapture(*label);
    const Quad oneQuad = renderer->quads.back();

    // The second value is the scale, two pixels a point; the same label is drawn again with
    // nothing else changed.
    DrawContext twice{renderer, 2};
    label->draw(twice, Affine::identity(), 255);
    EXPECT_EQ(renderer->uploads, 2) << "a new scale is a new bitmap";
    const Image two = renderer->lastUpload;
    const Quad twoQuad = renderer->quads.back();
    label->draw(twice, Affine::identity(), 255);
    EXPECT_EQ(renderer->uploads, 2) << "and only once";

    EXPECT_EQ(label->contentSize(), measured);
    EXPECT_NEAR(two.width, 2 * one.width, 3);
    EXPECT_NEAR(two.height, 2 * one.height, 3);
    // Twice the pixels each way is four times the area. With 100 red pixels before, 300 to 500 are
    // accepted now, which a thin outline that did not scale would miss.
    EXPECT_NEAR(countPixels(two, isRed), 4 * countPixels(one, isRed), countPixels(one, isRed));
    EXPECT_GT(countPixels(two, hasBlue), 2 * countPixels(one, hasBlue)) << "the shadow scales too";
    for (int corner = 0; corner < 4; ++corner) {
        // The quad is in points, so its corners stay within one point of the earlier ones although
        // the bitmap has doubled.
        EXPECT_NEAR(twoQuad.corner[corner].x, oneQuad.corner[corner].x, 1) << corner;
        EXPECT_NEAR(twoQuad.corner[corner].y, oneQuad.corner[corner].y, 1) << corner;
    }

    const Size wrapped = ttf("Watch a short video and earn one hundred free chips", 300)->contentSize();
    // A fresh label is drawn at scale 2 before it is ever measured, so its size would show it if
    // the scale influenced where lines break.
    auto again = ttf("Watch a short video and earn one hundred free chips", 300);
    again->draw(twice, Affine::identity(), 255);
    EXPECT_EQ(again->contentSize(), wrapped) << "wrapping is decided in points";
}

// Unlike empty text, spaces have a width, but there is no visible pixel to put into a bitmap, so
// neither a texture nor a quad may come out.
TEST_F(LabelPixels, OnlySpacesUploadNothing) {
    auto label = ttf("   ");
    auto ctx = context();
    label->draw(ctx, Affine::identity(), 255);
    EXPECT_EQ(renderer->uploads, 0);
    EXPECT_TRUE(renderer->quads.empty());
    EXPECT_GT(label->contentSize().width, 0) << "spaces still take room";
}

}  // namespace
}  // namespace engine::test
