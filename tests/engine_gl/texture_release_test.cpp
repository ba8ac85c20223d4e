// Screens coming and going on the GL ES 2 renderer: a screen's images are freed when its scene goes
// and not while a screen pushed over it hides it, unless the budget asks for its place; an image
// shown again is loaded again and draws the same; the pages do not grow over screen changes (the
// atlas lays what is left out afresh after a screen went), and a lost context after all that still
// comes back.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/scene.h"
#include "engine/sprite.h"
#include "tests/engine_gl/quarters_engine.h"

namespace engine::test {
namespace {

constexpr float kFrame = 1 / 60.0f;
// Small pages, so that two screens of panels do not fit on one.
constexpr int kPageSize = 256;

Image solid(int width, int height, Color4 c) {
    Image image{width, height, {}};
    for (int i = 0; i < width * height; ++i) image.pixels.insert(image.pixels.end(), {c.r, c.g, c.b, c.a});
    return image;
}

class TextureRelease : public QuartersEngineTest {
  protected:
    void SetUp() override {
        // Three screens of two panels each; two panels fill most of a page.
        for (int screen = 1; screen <= 3; ++screen) {
            for (int panel = 1; panel <= 2; ++panel)
                ASSERT_TRUE(
                    savePng(assetFolder.file(panelName(screen, panel)), solid(150, 100, {40, 80, 120, 255})));
        }
        startEngine(kPageSize);
    }

    static std::string panelName(int screen, int panel) {
        return "Panel_" + std::to_string(screen) + "_" + std::to_string(panel) + ".png";
    }

    // The quarters over the whole view, the screen's two panels drawn under them.
    static std::unique_ptr<Scene> screen(int number) {
        auto scene = Scene::create();
        for (int panel = 1; panel <= 2; ++panel)
            scene->addChild(Sprite::create(panelName(number, panel)), -1);
        scene->addChild(quartersSprite());
        return scene;
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i) engine_->frame(kFrame);
    }
    // Whether the image remembered under this name still has its place in the atlas.
    bool loaded(const std::string& image) const {
        return ids_.contains(image) && renderer_->atlas().pageOf(ids_.at(image)) != nullptr;
    }
    void rememberId(const std::string& image) { ids_[image] = engine_->textures().get(image)->slot.id; }

    std::map<std::string, TextureId> ids_;
};

TEST_F(TextureRelease, FreedWhenItsSceneGoesNotWhileAPushedSceneCoversIt) {
    engine_->director().runWithScene(screen(1));
    frames(1);
    rememberId(panelName(1, 1));
    engine_->director().pushScene(screen(2));
    frames(2);
    rememberId(panelName(2, 1));
    EXPECT_TRUE(loaded(panelName(1, 1))) << "the screen under the pushed one keeps its images";

    engine_->director().popScene();
    frames(1);
    EXPECT_FALSE(loaded(panelName(2, 1))) << "the popped screen's images went with it";
    EXPECT_TRUE(loaded(panelName(1, 1)));

    engine_->director().replaceScene(screen(3), 0.5f);
    frames(10);
    EXPECT_TRUE(loaded(panelName(1, 1))) << "the fading-out screen still shows its images";
    frames(30);
    EXPECT_FALSE(loaded(panelName(1, 1))) << "gone once the fade ended";
    EXPECT_TRUE(engine_->textures().get("quarters.png")->holders > 0) << "shared by both screens, kept";
}

TEST_F(TextureRelease, AnImageShownAgainIsLoadedAgainAndDrawsTheSame) {
    engine_->director().runWithScene(screen(1));
    expectQuarters();
    rememberId("quarters.png");
    engine_->director().replaceScene(Scene::create());
    frames(1);
    EXPECT_FALSE(loaded("quarters.png"));
    EXPECT_EQ(engine_->textures().count(), 0u);

    engine_->director().replaceScene(screen(2));
    frames(1);
    EXPECT_NE(engine_->textures().get("quarters.png")->slot.id, ids_.at("quarters.png")) << "uploaded anew";
    expectQuarters();
}

// With the budget one page, a screen pushed over another takes the covered screen's place on the
// page instead of opening a second one; popped back, the covered screen's art is read again.
TEST_F(TextureRelease, WithinTheBudgetACoveredScreenGivesWayAndComesBackTheSame) {
    engine_->textures().setBudget(static_cast<std::uint64_t>(kPageSize) * kPageSize * 4);
    engine_->director().runWithScene(screen(1));
    expectQuarters();
    engine_->director().pushScene(screen(2));
    frames(1);
    EXPECT_EQ(renderer_->atlas().pageCount(), 1u) << "the covered panels made room";
    EXPECT_EQ(engine_->textures().get(panelName(1, 1))->slot.id, kNoTexture);
    expectQuarters();
    EXPECT_EQ(renderer_->lastFrameStats().drawCalls, 1u) << "once its images are up";

    engine_->director().popScene();
    frames(1);
    EXPECT_EQ(renderer_->atlas().pageCount(), 1u);
    EXPECT_NE(engine_->textures().get(panelName(1, 1))->slot.id, kNoTexture) << "read again when shown";
    expectQuarters();
}

// Each change fades, so two screens of panels live at once and the second overflows onto another
// page; once the first has gone, everything is on one page again and draws in one batch.
TEST_F(TextureRelease, PagesDoNotGrowOverScreenChangesAndALostContextStillComesBack) {
    engine_->director().runWithScene(screen(1));
    frames(1);
    for (int change = 0; change < 6; ++change) {
        engine_->director().replaceScene(screen((change + 1) % 3 + 1), 0.5f);
        frames(20);
        EXPECT_EQ(renderer_->atlas().pageCount(), 2u) << "both screens' panels do not fit one page";
        frames(20);
        EXPECT_EQ(renderer_->atlas().pageCount(), 1u) << "after change " << change;
        EXPECT_EQ(renderer_->lastFrameStats().drawCalls, 1u) << "after change " << change;
        expectQuarters();  // moved on the GPU, drawn from its new place
    }

    loseContext();
    expectQuarters();
    EXPECT_EQ(renderer_->atlas().pageCount(), 1u);
    EXPECT_EQ(engine_->textures().count(), 3u) << "the running screen's two panels and the quarters";
}

}  // namespace
}  // namespace engine::test
