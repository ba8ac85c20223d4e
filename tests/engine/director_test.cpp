/*
 * Drives the director through scene changes with frames of 1/60 s and checks which scene runs,
 * what is drawn and when a scene is destroyed. Time passes only through frames(), so durations
 * turn into counts: 0.1 s is 6 frames and 0.5 s is 30. A requested change is carried out at the
 * end of a frame, so the tests ask, advance a frame and only then look. The evidence is the quads
 * kept by the recording renderer, the flags set by scene destructors, and counters raised by
 * timers and touch listeners.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/action.h"
#include "engine/director.h"
#include "tests/engine/engine_fixture.h"
#include "tests/engine/media_fixture.h"
#include "tests/support/log_capture.h"

namespace engine::test {
namespace {

class DirectorTest : public EngineTest {
  protected:
    // The base constructor has already built the engine around this very renderer, so the cast
    // back to the concrete type is valid by the time `recording` is initialised.
    DirectorTest()
        : EngineTest({1136, 640}, std::make_unique<RecordingRenderer>(false)),
          recording(static_cast<RecordingRenderer*>(&engine->renderer())) {}

    Director& director() { return engine->director(); }

    // A scene with a full-size colour layer whose red channel names it in the drawn quads.
    std::unique_ptr<TrackedScene> makeScene(bool* destroyed, std::uint8_t red) {
        auto s = std::make_unique<TrackedScene>(destroyed);
        s->addChild(ColorLayer::create({red, 0, 0, 255}));
        return s;
    }
    // Mirrors y within the 640-pixel frame height: touchAt(10, 10) sends a raw y of 630.
    RawTouch touchAt(float x, float y) { return RawTouch{1, {x, 640 - y}}; }

    // Owned by the engine, so it is valid only until `engine` is reset.
    RecordingRenderer* recording;
};

TEST_F(DirectorTest, ReplaceAtOnceSwapsAtTheEndOfTheFrame) {
    bool &firstGone = destroyedFlag(), &secondGone = destroyedFlag();
    auto first = makeScene(&firstGone, 1);
    // The address is taken before the move empties the unique_ptr; later it serves to recognise
    // the scene.
    Scene* firstScene = first.get();
    director().replaceScene(std::move(first));
    frames(1);
    ASSERT_EQ(director().runningScene(), firstScene);

    auto second = makeScene(&secondGone, 2);
    Scene* secondScene = second.get();
    bool laterNodeStepped = false;
    Node* asker = firstScene->addChild(std::make_unique<Node>());
    Node* later = firstScene->addChild(std::make_unique<Node>());
    // Both timers are due on the sixth frame (6/60 = 0.1 s). `asker` is added first, so a swap
    // made inside its callback would destroy `later` before that node's timer could run. The
    // lambda moves `second` away, which suits a timer that fires once.
    asker->scheduleOnce("next_View", 0.1f, [&] { director().replaceScene(std::move(second)); });
    later->scheduleOnce("same frame", 0.1f, [&] { laterNodeStepped = true; });
    frames(5);
    EXPECT_EQ(director().runningScene(), firstScene);
    frames(1);
    EXPECT_TRUE(laterNodeStepped);  // the old scene finished its frame before it went
    EXPECT_TRUE(firstGone);
    EXPECT_EQ(director().runningScene(), secondScene);
    EXPECT_TRUE(secondScene->isRunning());
    EXPECT_EQ(director().sceneCount(), 1u);
    EXPECT_FALSE(secondGone);
}

// The game's screen change: a 0.5 s fade through black.
TEST_F(DirectorTest, ReplaceWithAFadeStartsTheNewSceneAtOnceAndEndsTheOldAfterTheFade) {
    bool &oldGone = destroyedFlag(), &newGone = destroyedFlag();
    director().replaceScene(makeScene(&oldGone, 1));
    frames(1);
    Scene* oldScene = director().runningScene();
    int oldUpdates = 0;
    // With interval 0 the callback runs once per frame, which makes `oldUpdates` a count of the
    // frames the old scene was stepped.
    oldScene->schedule("poll", 0, [&](float) { ++oldUpdates; });

    auto incoming = makeScene(&newGone, 2);
    Scene* newScene = incoming.get();
    int touches = 0;
    auto listener = std::make_unique<TouchListener>();
    listener->onTouchesBegan = [&](const std::vector<Touch>&) { ++touches; };
    newScene->addTouchListener(std::move(listener));
    bool newTimerFired = false;
    newScene->scheduleOnce("first_effect", 0.1f, [&] { newTimerFired = true; });

    director().replaceScene(std::move(incoming), 0.5f);
    frames(1);  // the fade begins at the end of this frame
    ASSERT_TRUE(director().inTransition());
    EXPECT_EQ(director().runningScene(), newScene);
    EXPECT_TRUE(newScene->isRunning());
    EXPECT_TRUE(oldScene->isRunning());
    std::vector<Scene*> running;
    director().runningScenes(running);
    // The outgoing scene comes first, the incoming one second.
    EXPECT_EQ(running, (std::vector<Scene*>{oldScene, newScene}));

    std::vector<int> overlayAlpha;
    std::vector<int> shownRed;
    // Pass i shows the fade at (i + 1)/30 of its 0.5 s, so these 29 frames stop one short of the
    // end. The quads are cleared on each pass so that indexes 0 and 1 belong to that frame alone.
    for (int i = 0; i < 29; ++i) {
        recording->quads.clear();
        frames(1);
        ASSERT_EQ(recording->quads.size(), 2u);  // the shown scene's layer, then the black veil
        shownRed.push_back(recording->quads[0].color.r);
        overlayAlpha.push_back(recording->quads[1].color.a);
        engine->touchesBegan({touchAt(10, 10)});
    }
    EXPECT_TRUE(newTimerFired);
    EXPECT_EQ(touches, 0);  // dropped while the fade runs
    EXPECT_FALSE(oldGone);
    EXPECT_TRUE(oldScene->isRunning());
    // The old scene darkens over the first half, the new one brightens over the second.
    EXPECT_EQ(shownRed.front(), 1);
    EXPECT_EQ(shownRed.back(), 2);
    EXPECT_NEAR(overlayAlpha[0], 17, 1);    // 1/30 of the way: 2/30 dark
    EXPECT_NEAR(overlayAlpha[13], 238, 1);  // 14/30
    EXPECT_NEAR(overlayAlpha[15], 238, 1);  // 16/30
    EXPECT_NEAR(overlayAlpha[28], 17, 1);   // 29/30
    // The veil's alpha is 255 times twice the distance to the nearer end of the fade: at 14/30 it
    // is 255 * 28/30 = 238. Index 14 is the black midpoint, 15/30, and neither loop compares it.
    for (int i = 1; i < 14; ++i) EXPECT_GT(overlayAlpha[i], overlayAlpha[i - 1]);
    for (int i = 16; i < 29; ++i) EXPECT_LT(overlayAlpha[i], overlayAlpha[i - 1]);

    const int updatesBeforeEnd = oldUpdates;
    recording->quads.clear();
    // The thirtieth frame of the fade still steps the old scene once and then destroys it. A
    // single quad is left because the veil is gone and only the new scene's layer is drawn.
    frames(1);  // 0.5 s after the fade began
    EXPECT_FALSE(director().inTransition());
    EXPECT_TRUE(oldGone);
    EXPECT_EQ(oldUpdates, updatesBeforeEnd + 1);  // it ran its last frame
    EXPECT_EQ(recording->quads.size(), 1u);
    engine->touchesBegan({touchAt(10, 10)});
    EXPECT_EQ(touches, 1);
    EXPECT_FALSE(newGone);
}

TEST_F(DirectorTest, ACoveredScenePausesAndResumesWithTheTimeItHadLeft) {
    Scene* below = director().runningScene();
    Node* node = below->addChild(std::make_unique<Node>());
    bool fired = false;
    node->scheduleOnce("Play_Round_Chack", 1.0f, [&] { fired = true; });
    node->runAction(act::moveBy(1.0f, {60, 0}));
    // The move covers 60 units in 60 frames, one per frame. The 24 frames here and the one that
    // carries out the push bring x to 25 and leave 35 frames on both the timer and the move. The
    // frame that carries out the pop does not count for this node, so the timer stays silent for
    // 34 more frames and fires on the 35th.
    frames(24);
    bool &topGone = destroyedFlag();
    auto top = std::make_unique<TrackedScene>(&topGone);
    Scene* topScene = top.get();
    director().pushScene(std::move(top));
    frames(1);  // pushed at the end of this frame: 25 frames have counted
    EXPECT_EQ(director().runningScene(), topScene);
    EXPECT_FALSE(node->isRunning());
    frames(120);
    EXPECT_FALSE(fired);
    EXPECT_NEAR(node->position().x, 25, 1e-3);

    director().popScene();
    frames(1);  // popped at the end of this frame
    EXPECT_TRUE(topGone);
    EXPECT_EQ(director().runningScene(), below);
    EXPECT_TRUE(node->isRunning());
    frames(34);
    EXPECT_FALSE(fired);
    frames(1);
    EXPECT_TRUE(fired);
    EXPECT_NEAR(node->position().x, 60, 1e-3);
}

TEST_F(DirectorTest, ChangesAskedTogetherAreMadeInOrder) {
    Scene* base = director().runningScene();
    bool &pushedGone = destroyedFlag(), &replacementGone = destroyedFlag();
    auto replacement = std::make_unique<TrackedScene>(&replacementGone);
    Scene* replacementScene = replacement.get();
    director().pushScene(std::make_unique<TrackedScene>(&pushedGone));
    // The replacement takes the place of the scene pushed just before, not of `base`: the stack
    // goes from base, to base and pushed, to base and replacement. In the opposite order the
    // pushed scene would survive on top and `base` would be gone.
    director().replaceScene(std::move(replacement));
    frames(1);
    EXPECT_TRUE(pushedGone);
    EXPECT_EQ(director().sceneCount(), 2u);
    EXPECT_EQ(director().runningScene(), replacementScene);
    EXPECT_FALSE(base->isRunning());
    director().popScene();
    frames(1);
    EXPECT_TRUE(replacementGone);
    EXPECT_EQ(director().runningScene(), base);
    EXPECT_TRUE(base->isRunning());
}

TEST_F(DirectorTest, PoppingTheLastSceneIsIgnored) {
    // Captures from here on, so the single expected line is the one logged for the refused pop.
    test_support::LogCapture log;
    Scene* only = director().runningScene();
    director().popScene();
    frames(1);
    EXPECT_EQ(director().runningScene(), only);
    EXPECT_TRUE(only->isRunning());
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(DirectorTest, AStoppedLoopStepsAndDrawsNothing) {
    Node* node = scene->addChild(std::make_unique<Node>());
    node->runAction(act::moveBy(1, {60, 0}));
    frames(6);
    director().stopAnimation();
    recording->quads.clear();
    // Without a layer in the scene, an empty quad list would prove nothing about drawing.
    scene->addChild(ColorLayer::create({}));
    frames(60);
    EXPECT_NEAR(node->position().x, 6, 1e-3);
    EXPECT_EQ(engine->frameCount(), 6u);
    EXPECT_TRUE(recording->quads.empty());
    director().startAnimation();
    // Time spent stopped is not caught up: the move goes on from 6 to 12, not from 66.
    frames(6);
    EXPECT_NEAR(node->position().x, 12, 1e-3);
}

TEST_F(DirectorTest, ClosingTheEngineEndsEveryScene) {
    bool &belowGone = destroyedFlag(), &topGone = destroyedFlag();
    director().replaceScene(std::make_unique<TrackedScene>(&belowGone));
    director().pushScene(std::make_unique<TrackedScene>(&topGone));
    frames(1);
    // Ends the engine ahead of the fixture's own teardown; the flags live in the fixture and can
    // still be read. director(), `scene` and `recording` must not be used after this.
    engine.reset();
    EXPECT_TRUE(belowGone);
    EXPECT_TRUE(topGone);
}

}  // namespace
}  // namespace engine::test
