// The engine drawing a scene through the GL ES 2 renderer: sprites from PNG files, and the way back
// after a lost context (the host tells the renderer, a new context is made, the engine uploads again).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/gl/egl_offscreen.h"
#include "engine/gl/gles2_renderer.h"
#include "engine/image.h"
#include "engine/scene.h"
#include "engine/sprite.h"

namespace engine {
namespace {

constexpr int kSide = 64;

// Quarters: red top left, green top right, blue bottom left, white bottom right.
Image quarters() {
    Image image{kSide, kSide, {}};
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            bool top = y < kSide / 2, left = x < kSide / 2;
            Color4 c = top ? (left ? Color4{255, 0, 0, 255} : Color4{0, 255, 0, 255})
                           : (left ? Color4{0, 0, 255, 255} : Color4{255, 255, 255, 255});
            image.pixels.insert(image.pixels.end(), {c.r, c.g, c.b, c.a});
        }
    }
    return image;
}

class EngineOnGles2 : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() / ("farkle-gl-test-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder_);
        ASSERT_TRUE(savePng((folder_ / "quarters.png").string(), quarters()));
        offscreen_ = EglOffscreen::create(kSide, kSide);
        ASSERT_TRUE(offscreen_);

        auto renderer = std::make_unique<Gles2Renderer>();
        renderer_ = renderer.get();
        Services services;
        services.assetRoot = folder_.string();
        services.framePixels = {kSide, kSide};
        services.renderer = std::move(renderer);
        engine_ = std::make_unique<Engine>(std::move(services));
        auto scene = Scene::create();
        scene->addChild(Sprite::create("quarters.png"))->setPosition(kSide / 2.0f, kSide / 2.0f);
        engine_->director().runWithScene(std::move(scene));
    }
    void TearDown() override {
        engine_.reset();
        offscreen_.reset();
        std::filesystem::remove_all(folder_);
    }

    // The colour at a pixel of the frame, counted from the top-left corner.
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

    std::filesystem::path folder_;
    std::unique_ptr<EglOffscreen> offscreen_;
    Gles2Renderer* renderer_ = nullptr;
    std::unique_ptr<Engine> engine_;
};

TEST_F(EngineOnGles2, SpriteShowsItsImageRightWayUp) {
    expectQuarters();
    EXPECT_EQ(renderer_->lastFrameStats().quads, 1u);
    EXPECT_EQ(renderer_->lastFrameStats().drawCalls, 1u);
}

TEST_F(EngineOnGles2, AfterALostContextTheEngineUploadsEverythingAgain) {
    expectQuarters();
    const std::uint64_t bytesBefore = renderer_->lastFrameStats().textureBytes;

    renderer_->notifyContextLost();
    offscreen_.reset();
    offscreen_ = EglOffscreen::create(kSide, kSide);
    ASSERT_TRUE(offscreen_);
    engine_->reloadTextures();

    expectQuarters();
    EXPECT_FALSE(renderer_->contextLost());
    EXPECT_EQ(renderer_->lastFrameStats().textureBytes, bytesBefore) << "pages from before the loss linger";
}

}  // namespace
}  // namespace engine
