// The host overlay: drawn above the scenes (and above a fade), stepped with the frame, kept across
// scene changes, and modal for input while it holds anything.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/events.h"
#include "engine/scene.h"
#include "tests/engine/engine_fixture.h"
#include "tests/engine/media_fixture.h"

namespace engine::test {
namespace {

// The scene is pure red and the overlay pure blue, so one colour channel is enough to tell whose
// quad was recorded.
constexpr Color4 kSceneColour{200, 0, 0, 255};
constexpr Color4 kOverlayColour{0, 0, 200, 255};

class Overlay : public EngineTest {
  protected:
    // The engine takes ownership of the recording renderer, so the base must be constructed first;
    // the cast back is valid because that exact type was just passed in.
    Overlay()
        : EngineTest({1136, 640}, std::make_unique<RecordingRenderer>(false)),
          renderer(static_cast<RecordingRenderer*>(&engine->renderer())) {
        scene->addChild(ColorLayer::create(kSceneColour, {100, 100}));
        listenTo(scene, "scene");
    }

    // Touch-began and back-key listeners on `node` that record `name`.
    void listenTo(Node* node, const std::string& name) {
        // The callbacks take the name by value, since the argument is gone by the time input
        // arrives, and write to the fixture's `heard` through `this`.
        auto touches = std::make_unique<TouchListener>();
        touches->onTouchesBegan = [this, name](const std::vector<Touch>&) {
            heard.push_back(name + " touch");
        };
        node->addTouchListener(std::move(touches));
        auto keys = std::make_unique<KeyListener>();
        keys->onKeyReleased = [this, name](KeyCode) { heard.push_back(name + " back"); };
        node->addKeyListener(std::move(keys));
    }

    // Ends the touch it began, so finger 1 is free again when a test calls this twice. Only the
    // start of the touch and the key release are recorded.
    void touchAndBack() {
        engine->touchesBegan({RawTouch{1, {10, 10}}});
        engine->touchesEnded({RawTouch{1, {10, 10}}});
        engine->keyReleased(KeyCode::Back);
    }

    RecordingRenderer* renderer;
    std::vector<std::string> heard;
};

TEST_F(Overlay, IsDrawnAboveTheSceneAndAboveAFade) {
    engine->overlay().addChild(ColorLayer::create(kOverlayColour, {50, 50}));
    frames(1);
    ASSERT_EQ(renderer->quads.size(), 2u);
    EXPECT_EQ(renderer->quads.front().color.r, kSceneColour.r);
    EXPECT_EQ(renderer->quads.back().color.b, kOverlayColour.b);

    engine->director().replaceScene(Scene::create(), 1.0f);
    // The first frame of the change is run and then cleared away, so the checks see only quads
    // from the ten frames that follow.
    frames(1);
    renderer->quads.clear();
    frames(10);  // the fade's black quad is drawn every frame, the overlay after it
    ASSERT_FALSE(renderer->quads.empty());
    EXPECT_EQ(renderer->quads.back().color.b, kOverlayColour.b);
    // Full alpha shows that the fade does not dim the overlay.
    EXPECT_EQ(renderer->quads.back().color.a, 255);
}

TEST_F(Overlay, HoldsInputWhileItHasChildrenAndHandsItBackAfter) {
    Node* dialog = engine->overlay().addChild(std::make_unique<Node>());
    listenTo(dialog, "dialog");
    touchAndBack();
    EXPECT_EQ(heard, (std::vector<std::string>{"dialog touch", "dialog back"}));

    // Input returns to the scene as soon as the overlay has no children; no frame has to pass in
    // between.
    dialog->removeFromParent();
    heard.clear();
    touchAndBack();
    EXPECT_EQ(heard, (std::vector<std::string>{"scene touch", "scene back"}));
}

TEST_F(Overlay, HearsInputDuringAFadeThatTheScenesMiss) {
    Node* dialog = engine->overlay().addChild(std::make_unique<Node>());
    listenTo(dialog, "dialog");
    engine->director().replaceScene(Scene::create(), 1.0f);
    frames(2);
    // Guards the test itself: without a running fade the scenes would not be shut out for that
    // reason.
    ASSERT_TRUE(engine->director().inTransition());
    touchAndBack();
    EXPECT_EQ(heard, (std::vector<std::string>{"dialog touch", "dialog back"}));
}

TEST_F(Overlay, StepsItsTimersAndActionsAcrossSceneChanges) {
    Node* video = engine->overlay().addChild(std::make_unique<Node>());
    int ticks = 0;
    video->schedule("tick", 0, [&](float) { ++ticks; });
    bool fired = false;
    video->scheduleOnce("end", 0.5f, [&] { fired = true; });
    // One replacement and one push, so the timers have to survive both kinds of scene change.
    engine->director().replaceScene(Scene::create());
    engine->director().pushScene(Scene::create());
    // Forty frames cover the 0.5 second timer if a frame lasts at least 1/80 second; the tick
    // count may fall one short of forty.
    frames(40);
    EXPECT_TRUE(fired);
    EXPECT_GE(ticks, 39);
    EXPECT_TRUE(video->isRunning());
}

}  // namespace
}  // namespace engine::test
