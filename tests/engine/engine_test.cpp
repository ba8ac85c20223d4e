/*
 * Checks the engine as a whole: the backends it picks when none are given, its registration as the
 * current engine, the calls it forwards to the application, and the delivery of HTTP replies
 * inside a frame. The remaining tests check how the null renderer counts quads, batches and
 * texture memory, once through a drawn scene and once by calling it directly. Engines live no
 * longer than their test, which the first test relies on when it expects none to exist.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/image.h"
#include "engine/scene.h"
#include "tests/engine/engine_fixture.h"

namespace engine::test {
namespace {

// Keeps the hooks in the order they were called; returning true from the launch hook is what lets
// launch() report success.
class RecordingApp : public Application {
  public:
    bool applicationDidFinishLaunching() override {
        calls.push_back("launched");
        return true;
    }
    void applicationDidEnterBackground() override { calls.push_back("background"); }
    void applicationWillEnterForeground() override { calls.push_back("foreground"); }
    std::vector<std::string> calls;
};

TEST(EngineContext, EmptyServicesGetTheTestBackends) {
    EXPECT_FALSE(Engine::exists());
    {
        // The inner scope destroys the engine before the final check that none is registered. The
        // pointer form of dynamic_cast yields null for a wrong backend, so a mismatch fails one
        // expectation instead of throwing.
        Engine engine{Services{}};
        EXPECT_TRUE(Engine::exists());
        EXPECT_EQ(&Engine::get(), &engine);
        EXPECT_NE(dynamic_cast<MemoryStore*>(&engine.store()), nullptr);
        EXPECT_NE(dynamic_cast<RecordingAudioPlayer*>(&engine.audio()), nullptr);
        EXPECT_NE(dynamic_cast<FakeHttpClient*>(&engine.http()), nullptr);
        EXPECT_NE(dynamic_cast<RecordingPlatform*>(&engine.platform()), nullptr);
        EXPECT_NE(dynamic_cast<SystemWallClock*>(&engine.clock()), nullptr);
        EXPECT_NE(dynamic_cast<NullRenderer*>(&engine.renderer()), nullptr);
        EXPECT_EQ(engine.view().frameSize(), Size(1136, 640));
    }
    EXPECT_FALSE(Engine::exists());
}

TEST(EngineContext, TheHostDrivesTheApplicationsHooks) {
    Engine engine{Services{}};
    RecordingApp app;
    EXPECT_TRUE(engine.launch(app));
    EXPECT_EQ(engine.application(), &app);
    engine.enterBackground();
    engine.enterForeground();
    EXPECT_EQ(app.calls, (std::vector<std::string>{"launched", "background", "foreground"}));
}

TEST(EngineContext, RepliesArriveDuringAFrame) {
    Services services;
    auto http = std::make_unique<FakeHttpClient>();
    // The responder is set before the client is moved into the services, while the test still has
    // it by its concrete type.
    http->responder = [](const HttpRequest&) { return HttpResponse{true, 200, "{}", ""}; };
    services.http = std::move(http);
    Engine engine{std::move(services)};
    engine.director().runWithScene(Scene::create());
    int replies = 0;
    engine.http().post({"https://example.invalid/advertisement/ads/list", "", {}},
                       [&](const HttpResponse& r) { replies += r.status == 200; });
    EXPECT_EQ(replies, 0);
    engine.frame(kSixtieth);
    EXPECT_EQ(replies, 1);
    engine.frame(0.25f);
    EXPECT_EQ(engine.frameCount(), 2u);
    // The long 0.25 s step counts as one frame and is added in full. The tolerance of 1e-9 is
    // finer than a float can resolve near 0.27, so the total has to be kept in double precision.
    EXPECT_NEAR(engine.elapsedSeconds(), kSixtieth + 0.25, 1e-9);
}

// Passes no renderer, so the engine falls back to the null renderer.
class NullRendererStats : public EngineTest {};

TEST_F(NullRendererStats, CountsQuadsAndBatchesOfTheDrawnScene) {
    scene->addChild(ColorLayer::create({0, 0, 0, 170}));
    scene->addChild(ColorLayer::create({10, 20, 30, 255}, {100, 100}));
    auto* hidden = scene->addChild(ColorLayer::create({}));
    hidden->setVisible(false);
    auto* clear = scene->addChild(ColorLayer::create({}));
    clear->setOpacity(0);  // draws nothing at all
    frames(1);
    const FrameStats stats = engine->renderer().lastFrameStats();
    EXPECT_EQ(stats.quads, 2u);
    EXPECT_EQ(stats.drawCalls, 1u);  // solid colours share one batch
}

TEST(NullRenderer, ABatchEndsWhenTheTextureChangesOrTheClipDoes) {
    NullRenderer r;
    Image image;
    image.width = 4;
    image.height = 2;
    const TextureSlot a = r.createTexture(image);
    const TextureSlot b = r.createTexture(image);
    EXPECT_NE(a.id, b.id);
    r.beginFrame({100, 100}, Affine::identity(), {});
    // The textures a, a, b, a make three batches. The quad drawn under the clip repeats texture a
    // but still opens a fourth, because the clip changed in between.
    for (const TextureId id : {a.id, a.id, b.id, a.id}) {
        Quad q;
        q.texture = id;
        r.drawQuad(q);
    }
    r.pushClip(Rect(0, 0, 10, 10));
    Quad q;
    q.texture = a.id;
    r.drawQuad(q);
    r.popClip();
    r.endFrame();
    EXPECT_EQ(r.lastFrameStats().quads, 5u);
    EXPECT_EQ(r.lastFrameStats().drawCalls, 4u);
    // Each 4 x 2 image counts 4 bytes per pixel, 32 bytes, so two make 64. Destroying one leaves
    // 32: texture memory carries over between frames, while the quad count starts again at zero.
    EXPECT_EQ(r.lastFrameStats().textureBytes, 64u);
    r.destroyTexture(a.id);
    r.beginFrame({100, 100}, Affine::identity(), {});
    r.endFrame();
    EXPECT_EQ(r.lastFrameStats().textureBytes, 32u);
    EXPECT_EQ(r.lastFrameStats().quads, 0u);
}

}  // namespace
}  // namespace engine::test
