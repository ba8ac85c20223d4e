/*
 * Draws a 200 x 20 image through ProgressBar with several midpoints, change rates and percentages,
 * and checks the quad that reaches the fixture's renderer: its corners in content space and its
 * texture coordinates. The shapes run through one parameterised body, and two plain tests cover
 * the limits of the percentage and the tint. The fixture's constructor writes the image first, so
 * that create() finds it and can take its size.
 */
#include "engine/progress_bar.h"

#include <gtest/gtest.h>

#include "tests/engine/media_fixture.h"

namespace engine::test {
namespace {

class ProgressBars : public PixelMediaTest {
  protected:
    ProgressBars() { writeImage("SP_Loading_Progress.png", 200, 20); }
};

struct BarCase {
    const char* name;
    Vec2 midpoint;
    // How much of each axis follows the percentage: {1, 0} varies the width at full height, {0, 1}
    // the height at full width.
    Vec2 rate;
    float percent;
    Rect shown;    // in content space
    float u0, u1;  // texture columns shown
    float v0, v1;  // texture rows shown (0 = top row)
};

class BarShapes : public ProgressBars, public ::testing::WithParamInterface<BarCase> {};

TEST_P(BarShapes, DrawsThePartOfTheImageThePercentageGives) {
    const BarCase& c = GetParam();
    auto bar = ProgressBar::create("SP_Loading_Progress.png");
    EXPECT_EQ(bar->contentSize(), Size(200, 20));
    bar->setMidpoint(c.midpoint);
    bar->setBarChangeRate(c.rate);
    bar->setPercentage(c.percent);
    auto ctx = context();
    bar->draw(ctx, Affine::identity(), 255);

    // An empty bar must submit no quad at all, not one of zero area.
    if (c.shown.size.width == 0 || c.shown.size.height == 0) {
        EXPECT_TRUE(renderer->quads.empty());
        return;
    }
    ASSERT_EQ(renderer->quads.size(), 1u);
    const Quad& q = renderer->quads[0];
    EXPECT_EQ(q.corner[0], c.shown.origin);
    EXPECT_EQ(q.corner[2], Vec2(c.shown.maxX(), c.shown.maxY()));
    EXPECT_FLOAT_EQ(q.uv[3].x, c.u0);  // top-left corner
    EXPECT_FLOAT_EQ(q.uv[2].x, c.u1);
    // v counts down from the top row while y counts up, so BottomEdgeQuarter's y of 0 to 5 shows v
    // from 0.75 to 1.
    EXPECT_FLOAT_EQ(q.uv[3].y, c.v0);
    EXPECT_FLOAT_EQ(q.uv[0].y, c.v1);  // bottom-left corner
}

// In RightEdgeQuarter, 25 percent of 200 is 50 and midpoint x 1 holds the right edge still, so x
// starts at 150 and u at 150 / 200 = 0.75.
INSTANTIATE_TEST_SUITE_P(
    Cases, BarShapes,
    ::testing::Values(
        // The loading bar: grows from its left edge.
        BarCase{"LeftEdgeEmpty", {0, 0.5f}, {1, 0}, 0, Rect(0, 0, 0, 20), 0, 0, 0, 1},
        BarCase{"LeftEdgeHalf", {0, 0.5f}, {1, 0}, 50, Rect(0, 0, 100, 20), 0, 0.5f, 0, 1},
        BarCase{"LeftEdgeFull", {0, 0.5f}, {1, 0}, 100, Rect(0, 0, 200, 20), 0, 1, 0, 1},
        // From the right edge, from the middle, and upwards from the bottom.
        BarCase{"RightEdgeQuarter", {1, 0.5f}, {1, 0}, 25, Rect(150, 0, 50, 20), 0.75f, 1, 0, 1},
        BarCase{"MiddleHalf", {0.5f, 0.5f}, {1, 0}, 50, Rect(50, 0, 100, 20), 0.25f, 0.75f, 0, 1},
        BarCase{"BottomEdgeQuarter", {0.5f, 0}, {0, 1}, 25, Rect(0, 0, 200, 5), 0, 1, 0.75f, 1}),
    [](const ::testing::TestParamInfo<BarCase>& bar) { return std::string(bar.param.name); });

TEST_F(ProgressBars, PercentageStaysWithinZeroToHundred) {
    auto bar = ProgressBar::create("SP_Loading_Progress.png");
    bar->setPercentage(140);
    EXPECT_EQ(bar->percentage(), 100);
    bar->setPercentage(-5);
    EXPECT_EQ(bar->percentage(), 0);
}

TEST_F(ProgressBars, TintAndOpacityApply) {
    auto bar = ProgressBar::create("SP_Loading_Progress.png");
    bar->setPercentage(100);
    bar->setColor({1, 2, 3});
    auto ctx = context();
    bar->draw(ctx, Affine::identity(), 77);
    ASSERT_EQ(renderer->quads.size(), 1u);
    EXPECT_EQ(renderer->quads[0].color, (Color4{1, 2, 3, 77}));
    EXPECT_EQ(renderer->quads[0].texture, renderer->live.begin()->first);
}

}  // namespace
}  // namespace engine::test
