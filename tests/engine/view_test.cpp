/*
 * Checks how a View turns a frame size and a design resolution into a scale, a visible size and a
 * mapping between pixels and design points. Both fixed policies take the scale from the side they
 * keep and let the other side of the visible area follow the frame's shape. Pixels given to
 * pixelsToDesign count y down from the top, while design points count it up from the bottom.
 */
#include <gtest/gtest.h>

#include "engine/view.h"

namespace engine {
namespace {

void expectPoint(Vec2 p, float x, float y) {
    EXPECT_NEAR(p.x, x, 1e-3);
    EXPECT_NEAR(p.y, y, 1e-3);
}

TEST(View, UntilADesignIsSetOnePointIsOnePixel) {
    View view({800, 480});
    EXPECT_EQ(view.visibleSize(), Size(800, 480));
    EXPECT_EQ(view.scaleX(), 1);
    // The y axis flips: 480 - 80 = 400.
    expectPoint(view.pixelsToDesign({100, 80}), 100, 400);
}

// A 4:3 tablet: the design width fills the screen and the visible height grows to 852.
TEST(View, FixedWidthKeepsTheDesignWidth) {
    View view({2048, 1536});
    view.setDesignResolution({1136, 640}, ResolutionPolicy::FixedWidth);
    // The expected height follows from this scale: 1536 / (2048 / 1136) = 852.
    const float scale = 2048.0f / 1136;
    EXPECT_FLOAT_EQ(view.scaleX(), scale);
    EXPECT_FLOAT_EQ(view.scaleY(), scale);
    EXPECT_FLOAT_EQ(view.visibleSize().width, 1136);
    EXPECT_NEAR(view.visibleSize().height, 852, 1e-3);
    EXPECT_EQ(view.designResolution(), view.visibleSize());
    expectPoint(view.pixelsToDesign({0, 0}), 0, 852);  // top-left pixel
    expectPoint(view.pixelsToDesign({1024, 768}), 568, 426);
    expectPoint(view.pixelsToDesign({2048, 1536}), 1136, 0);
    expectPoint(view.designToPixels().apply({568, 426}), 1024, 768);  // framebuffer, origin bottom-left
}

// A 2:1 phone: the design height fills the screen and the visible width grows to 1280.
TEST(View, FixedHeightKeepsTheDesignHeight) {
    View view({2160, 1080});
    view.setDesignResolution({1136, 640}, ResolutionPolicy::FixedHeight);
    EXPECT_FLOAT_EQ(view.scaleX(), 1080.0f / 640);
    EXPECT_NEAR(view.visibleSize().width, 1280, 1e-3);
    EXPECT_FLOAT_EQ(view.visibleSize().height, 640);
    expectPoint(view.pixelsToDesign({0, 1080}), 0, 0);
    expectPoint(view.pixelsToDesign({2160, 0}), 1280, 640);
    expectPoint(view.pixelsToDesign({1080, 540}), 640, 320);
}

TEST(View, ANewFrameSizeKeepsThePolicy) {
    View view({1136, 640});
    view.setDesignResolution({1136, 640}, ResolutionPolicy::FixedHeight);
    view.setFrameSize({1920, 1080});
    EXPECT_FLOAT_EQ(view.scaleY(), 1080.0f / 640);
    // 1920 / (1080 / 640) = 1137.78; a scale left over from the first frame size would give 1920.
    EXPECT_NEAR(view.visibleSize().width, 1137.78f, 1e-2);
}

}  // namespace
}  // namespace engine
