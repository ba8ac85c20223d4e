// The engine drawing a scene through the GL ES 2 renderer: sprites from PNG files, and the way back
// after a lost context (the host tells the renderer, a new context is made, the engine uploads again).
#include <gtest/gtest.h>

#include "engine/scene.h"
#include "tests/engine_gl/quarters_engine.h"

namespace engine::test {
namespace {

class EngineOnGles2 : public QuartersEngineTest {
  protected:
    void SetUp() override {
        startEngine();
        auto scene = Scene::create();
        scene->addChild(quartersSprite());
        engine_->director().runWithScene(std::move(scene));
    }
};

TEST_F(EngineOnGles2, SpriteShowsItsImageRightWayUp) {
    expectQuarters();
    EXPECT_EQ(renderer_->lastFrameStats().quads, 1u);
    EXPECT_EQ(renderer_->lastFrameStats().drawCalls, 1u);
}

TEST_F(EngineOnGles2, AfterALostContextTheEngineUploadsEverythingAgain) {
    expectQuarters();
    const std::uint64_t bytesBefore = renderer_->lastFrameStats().textureBytes;

    loseContext();

    expectQuarters();
    EXPECT_FALSE(renderer_->contextLost());
    EXPECT_EQ(renderer_->lastFrameStats().textureBytes, bytesBefore) << "pages from before the loss linger";
}

}  // namespace
}  // namespace engine::test
