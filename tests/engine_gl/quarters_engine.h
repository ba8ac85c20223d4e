// An engine drawing through the GL ES 2 renderer into a 64 x 64 offscreen frame, with an asset folder
// of its own holding "quarters.png" (red top left, green top right, blue bottom left, white bottom
// right), and a check that the frame shows those quarters as the image does.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/gl/egl_offscreen.h"
#include "engine/gl/gles2_renderer.h"
#include "engine/image.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "tests/support/temp_directory.h"

namespace engine::test {

inline constexpr int kQuartersSide = 64;

inline Image quartersImage() {
    Image image{kQuartersSide, kQuartersSide, {}};
    for (int y = 0; y < kQuartersSide; ++y) {
        for (int x = 0; x < kQuartersSide; ++x) {
            const bool top = y < kQuartersSide / 2, left = x < kQuartersSide / 2;
            const Color4 c = top ? (left ? Color4{255, 0, 0, 255} : Color4{0, 255, 0, 255})
                                 : (left ? Color4{0, 0, 255, 255} : Color4{255, 255, 255, 255});
            image.pixels.insert(image.pixels.end(), {c.r, c.g, c.b, c.a});
        }
    }
    return image;
}

// The quarters image as a sprite over the whole frame.
inline std::unique_ptr<Sprite> quartersSprite() {
    auto sprite = Sprite::create("quarters.png");
    sprite->setPosition(kQuartersSide / 2.0f, kQuartersSide / 2.0f);
    return sprite;
}

class QuartersEngineTest : public ::testing::Test {
  protected:
    // Derived fixtures write their other images into assetFolder first.
    void startEngine(int atlasPageSize = 2048) {
        ASSERT_TRUE(savePng(assetFolder.file("quarters.png"), quartersImage()));
        offscreen_ = EglOffscreen::create(kQuartersSide, kQuartersSide);
        ASSERT_TRUE(offscreen_) << "no offscreen GL ES 2 context (Mesa's EGL is needed)";
        auto renderer = std::make_unique<Gles2Renderer>(atlasPageSize);
        renderer_ = renderer.get();
        Services services;
        services.assetRoot = assetFolder.path().string();
        services.framePixels = {kQuartersSide, kQuartersSide};
        services.renderer = std::move(renderer);
        engine_ = std::make_unique<Engine>(std::move(services));
    }
    void TearDown() override {
        engine_.reset();
        offscreen_.reset();
    }

    // The renderer's context went away: a new one is made and the engine uploads again.
    void loseContext() {
        renderer_->notifyContextLost();
        offscreen_.reset();
        offscreen_ = EglOffscreen::create(kQuartersSide, kQuartersSide);
        ASSERT_TRUE(offscreen_);
        engine_->reloadTextures();
    }

    // Draws a frame; the colour at a pixel of it, counted from the top-left corner.
    Color4 drawnAt(int x, int yFromTop) {
        engine_->frame(1 / 60.0f);
        Image frame;
        EXPECT_TRUE(renderer_->readPixels(frame));
        const std::uint8_t* p = &frame.pixels[(static_cast<std::size_t>(yFromTop) * frame.width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    void expectQuarters() {
        EXPECT_EQ(drawnAt(8, 8), (Color4{255, 0, 0, 255}));
        EXPECT_EQ(drawnAt(56, 8), (Color4{0, 255, 0, 255}));
        EXPECT_EQ(drawnAt(8, 56), (Color4{0, 0, 255, 255}));
        EXPECT_EQ(drawnAt(56, 56), (Color4{255, 255, 255, 255}));
    }

    test_support::TempDirectory assetFolder;
    std::unique_ptr<EglOffscreen> offscreen_;
    Gles2Renderer* renderer_ = nullptr;
    std::unique_ptr<Engine> engine_;
};

}  // namespace engine::test
