/*
 * Runs actions on nodes frame by frame and compares each node with what simple arithmetic says it
 * should look like. The table-driven half gives every case a setup, an action factory, an end time
 * and a check. It steps frames at three frame times and demands the right state after each frame,
 * then that the action leaves on time and its end state holds. The single tests after it step
 * mostly at 1/60 s, so frame counts stand for exact times. They cover order within a frame,
 * stopping, removal, cloning and null input. The last test samples the elastic curve without a
 * node.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/action.h"
#include "engine/progress_bar.h"
#include "engine/sprite.h"
#include "tests/engine/engine_fixture.h"
#include "tests/support/log_capture.h"

namespace engine::test {
namespace {

// As an end time, infinity keeps `t + 1e-6 >= c.seconds` false, so the test expects the action to
// stay running for as long as it steps.
constexpr double kNever = std::numeric_limits<double>::infinity();
constexpr float kTolerance = 1e-3f;

// Holds at 1 once the time is up, so checks made after the end require the final value to stay
// put: 0.56 s into a 0.5 s action still gives 1.
double progress(double t, double seconds) {
    return std::min(t / seconds, 1.0);
}

// One action and what the node must look like after any amount of frame time.
struct TimingCase {
    std::string name;
    std::function<void(Node&)> setUp;
    // A factory rather than a ready action, because `runAction` takes ownership and each test
    // needs one of its own.
    std::function<ActionPtr()> make;
    double seconds;  // when the action has ended and left the node
    // Called after every frame, including those past the end, with the frame time summed so far.
    std::function<void(const Node&, double t)> expectAt;
};

// Rebuilt on each call. The test, the name generator and the suite's range all index into it, so
// the order has to be the same every time.
std::vector<TimingCase> timingCases() {
    auto nothing = [](Node&) {};
    return {
        {"MoveTo", nothing,
         [] {
             return act::moveTo(0.5f, {100, 50});
         },
         0.5,
         [](const Node& n, double t) {
             EXPECT_NEAR(n.position().x, 100 * progress(t, 0.5), kTolerance);
             EXPECT_NEAR(n.position().y, 50 * progress(t, 0.5), kTolerance);
         }},
        // The second move starts with the time the first one left over, so the pair ends at 0.5 s.
        {"SequenceHandsOnLeftoverTime", nothing,
         [] {
             return act::sequence(act::moveBy(0.2f, {10, 0}), act::moveBy(0.3f, {0, 30}));
         },
         0.5,
         [](const Node& n, double t) {
             EXPECT_NEAR(n.position().x, 10 * progress(t, 0.2), kTolerance);
             // With 0.07 s frames the third one reaches 0.21 s: x is done at 10 and y already
             // stands at 30 * 0.01 / 0.3 = 1. Dropping the leftover 0.01 s would leave y at 0.
             EXPECT_NEAR(n.position().y, 30 * std::clamp((t - 0.2) / 0.3, 0.0, 1.0), kTolerance);
         }},
        {"RepeatThreeTimes", nothing,
         [] {
             return act::repeat(act::moveBy(0.25f, {8, 0}), 3);
         },
         0.75,
         [](const Node& n, double t) { EXPECT_NEAR(n.position().x, 24 * progress(t, 0.75), kTolerance); }},
        {"RepeatForever", nothing,
         [] {
             return act::repeatForever(act::moveBy(0.25f, {8, 0}));
         },
         kNever, [](const Node& n, double t) { EXPECT_NEAR(n.position().x, 32 * t, kTolerance); }},
        {"SpawnEndsWithItsLongestPart", nothing,
         [] {
             return act::spawn(act::moveBy(0.2f, {10, 0}), act::scaleTo(0.5f, 2));
         },
         0.5,
         [](const Node& n, double t) {
             EXPECT_NEAR(n.position().x, 10 * progress(t, 0.2), kTolerance);
             EXPECT_NEAR(n.scale(), 1 + progress(t, 0.5), kTolerance);
         }},
        {"ScaleToXY", nothing, [] { return act::scaleTo(0.4f, 2, 0.5f); }, 0.4,
         [](const Node& n, double t) {
             EXPECT_NEAR(n.scaleX(), 1 + progress(t, 0.4), kTolerance);
             EXPECT_NEAR(n.scaleY(), 1 - 0.5 * progress(t, 0.4), kTolerance);
         }},
        // A wheel left at 1275 degrees turns 7 degrees forward to 202.
        {"RotateToTurnsTheShortWay", [](Node& n) { n.setRotation(1275); },
         [] { return act::rotateTo(0.5f, 202); }, 0.5,
         [](const Node& n, double t) { EXPECT_NEAR(n.rotation(), 195 + 7 * progress(t, 0.5), kTolerance); }},
        {"RotateToBackwardsAcrossZero", [](Node& n) { n.setRotation(-30); },
         [] { return act::rotateTo(0.5f, 300); }, 0.5,
         [](const Node& n, double t) { EXPECT_NEAR(n.rotation(), -30 - 30 * progress(t, 0.5), kTolerance); }},
        {"JumpBy", nothing,
         [] {
             return act::jumpBy(0.6f, {60, 0}, 20, 2);
         },
         0.6,
         [](const Node& n, double t) {
             const double p = progress(t, 0.6);
             // Position within the current jump, from 0 to 1. At 0.15 s, p is 0.25 and arc is 0.5,
             // the top of the first jump, where y is 80 * 0.25 = 20. Wrapping from 1 to 0 does no
             // harm, since both give height 0.
             const double arc = std::fmod(p * 2, 1.0);
             EXPECT_NEAR(n.position().x, 60 * p, kTolerance);
             EXPECT_NEAR(n.position().y, 80 * arc * (1 - arc), 2e-3);
         }},
        {"JumpToLandsOnTheTarget", [](Node& n) { n.setPosition(10, 10); },
         [] {
             return act::jumpTo(0.3f, {40, 70}, 15, 1);
         },
         0.3,
         [](const Node& n, double t) {
             const double p = progress(t, 0.3);
             EXPECT_NEAR(n.position().x, 10 + 30 * p, kTolerance);
             // The straight climb of 60 plus an arc whose top is 60 * 0.25 = 15. Halfway, y is 10
             // + 30 + 15 = 55, and at p = 1 the arc is gone and y is exactly the target's 70.
             EXPECT_NEAR(n.position().y, 10 + 60 * p + 60 * p * (1 - p), 2e-3);
         }},
        {"FadeTo", nothing, [] { return act::fadeTo(0.5f, 55); }, 0.5,
         [](const Node& n, double t) { EXPECT_NEAR(n.opacity(), 255 - 200 * progress(t, 0.5), 1.0); }},
        {"BlinkRestoresVisibility", nothing, [] { return act::blink(0.6f, 3); }, 0.6,
         [](const Node& n, double t) {
             const double p = progress(t, 0.6);
             if (p >= 1) {
                 EXPECT_TRUE(n.isVisible());
                 return;
             }
             const double phase = std::fmod(p, 1.0 / 3);  // each blink: hidden, then shown
             const double half = 1.0 / 6;
             // Frames that land on a switch are skipped, since rounding decides which side they
             // fall on. At 1/60 s the sixth frame is such a one: 0.1 / 0.6 is just half a blink.
             if (std::abs(phase - half) < 1e-4 || phase < 1e-4 || 1.0 / 3 - phase < 1e-4) return;
             EXPECT_EQ(n.isVisible(), phase >= half) << "at " << t;
         }},
        {"BlinkKeepsAHiddenNodeHidden", [](Node& n) { n.setVisible(false); },
         [] { return act::blink(0.3f, 2); }, 0.3,
         [](const Node& n, double t) {
             // Only the end is checked: a node hidden before the blink must not come out of it
             // visible.
             if (t + 1e-6 >= 0.3) {
                 EXPECT_FALSE(n.isVisible());
             }
         }},
        {"ElasticEaseOnScale", [](Node& n) { n.setScale(0); },
         [] { return act::easeElasticInOut(act::scaleTo(0.2f, 1), 0.3f); }, 0.2,
         [](const Node& n, double t) {
             EXPECT_NEAR(n.scale(), easeElasticInOutCurve(static_cast<float>(progress(t, 0.2)), 0.3f),
                         kTolerance);
         }},
    };
}

// The parameter is an index into `timingCases()` and a frame time in seconds.
class ActionTiming : public EngineTest, public ::testing::WithParamInterface<std::tuple<int, float>> {};

TEST_P(ActionTiming, FollowsFrameTimeExactly) {
    const auto [index, dt] = GetParam();
    // Copied out, because the vector is a temporary and a reference to its element would dangle
    // after this line.
    const TimingCase c = timingCases()[static_cast<std::size_t>(index)];
    Node* node = addNode();
    c.setUp(*node);
    node->runAction(c.make());
    // Three frames beyond the end show that the final state holds. An endless action gets 1.5 s,
    // which is six rounds of the 0.25 s move.
    const double until = std::isinf(c.seconds) ? 1.5 : c.seconds + 3 * dt;
    double t = 0;
    while (t < until) {
        frames(1, dt);
        t += dt;
        c.expectAt(*node, t);
        // The slack stops rounding in the summed frame times from deciding whether a frame that
        // lands on the end counts as ended.
        const bool ended = t + 1e-6 >= c.seconds;
        // The action must leave in the very frame that reaches its end, neither before nor one
        // later. With 0.07 s frames a 0.5 s action is gone after the eighth, at 0.56 s.
        ASSERT_EQ(node->runningActionCount(), ended ? 0u : 1u) << "at " << t;
    }
}

// Test names may hold only letters, digits and underscores, so the frame time is given in whole
// milliseconds: 1/60 s becomes 17, as in `MoveTo_dt17ms`.
std::string timingName(const ::testing::TestParamInfo<std::tuple<int, float>>& info) {
    const auto [index, dt] = info.param;
    return timingCases()[static_cast<std::size_t>(index)].name + "_dt" +
           std::to_string(std::lround(1000 * dt)) + "ms";
}

INSTANTIATE_TEST_SUITE_P(Actions, ActionTiming,
                         ::testing::Combine(::testing::Range(0, static_cast<int>(timingCases().size())),
                                            ::testing::Values(1.0f / 60, 1.0f / 30, 0.07f)),
                         timingName);

class Actions : public EngineTest {};

TEST_F(Actions, InstantStepsRunInTheFrameThatReachesThem) {
    std::vector<std::string> calls;
    std::vector<std::uint64_t> callFrames;
    Node* node = addNode();
    auto record = [&](std::string name) {
        // `name` is captured by value because the callback runs long after `record` has returned.
        // The two vectors are captured by reference and outlive the frames.
        return act::callFunc([&, name] {
            calls.push_back(name);
            callFrames.push_back(engine->frameCount());
        });
    };
    node->runAction(act::sequence(record("a"), act::delay(0.1f), record("b"), act::hide(), record("c")));
    frames(5);
    EXPECT_EQ(calls, std::vector<std::string>{"a"});
    EXPECT_TRUE(node->isVisible());
    frames(1);  // 6 / 60 s: the delay ends, and everything after it runs in the same step
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c"}));
    // Inside a frame the count is that of the frames already finished, so the first frame reads 0
    // and the sixth reads 5.
    EXPECT_EQ(callFrames, (std::vector<std::uint64_t>{0, 5, 5}));
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(node->runningActionCount(), 0u);
}

// An instant body uses up no time, so repeating it while time is left would never finish the
// frame. One round a frame is the rule that prevents this.
TEST_F(Actions, RepeatForeverOfAnInstantBodyRunsOnceAFrame) {
    int calls = 0;
    addNode()->runAction(act::repeatForever(act::callFunc([&] { ++calls; })));
    frames(10);
    EXPECT_EQ(calls, 10);
}

TEST_F(Actions, RemoveSelfDetachesAtOnceAndDestroysAtTheEndOfTheFrame) {
    bool& destroyed = destroyedFlag();
    auto* node = add(scene, std::make_unique<TrackedNode>(&destroyed));
    bool validAfterRemoval = false;
    node->runAction(act::sequence(act::delay(0.05f), act::removeSelf(), act::callFunc([&] {
                                      // Still a whole node inside the frame, only detached.
                                      validAfterRemoval =
                                          !destroyed && node->parent() == nullptr && !node->isRunning();
                                  })));
    // Two frames are 0.033 s, short of the delay. The third reaches 0.05 s, and removal and
    // callback follow in that same step.
    frames(2);
    EXPECT_FALSE(destroyed);
    frames(1);
    EXPECT_TRUE(validAfterRemoval);
    // The node is gone by now, so only the flag and the scene's child list may be read, not
    // `node`.
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(scene->children().empty());
}

TEST_F(Actions, StoppingFromInsideItsOwnCallbackStepsNoFurther) {
    Node* node = addNode();
    node->runAction(act::moveBy(1, {0, 60}));
    node->runAction(act::sequence(act::delay(0.1f), act::callFunc([node] { node->stopAllActions(); }),
                                  act::moveBy(1, {100, 0})));
    frames(12);
    // The rest of the sequence never moved the node, and the other action stopped in the same frame.
    EXPECT_EQ(node->position().x, 0);
    // One unit a frame for six frames. The move was added first, so it had its sixth step before
    // the callback stopped everything; stepped after it, the node would stand at 5.
    EXPECT_NEAR(node->position().y, 6, kTolerance);
    EXPECT_EQ(node->runningActionCount(), 0u);
}

TEST_F(Actions, StoppingABlinkRestoresVisibility) {
    Node* node = addNode();
    // The returned pointer is the handle for stopping this one action; the node keeps ownership.
    Action* blinking = node->runAction(act::blink(1, 2));
    frames(3);  // inside the first hidden half of a blink
    ASSERT_FALSE(node->isVisible());
    node->stopAction(blinking);
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->runningActionCount(), 0u);
}

// Holds both for the node being stepped and for one whose turn is still to come in the same frame.
// Otherwise an action's start would depend on the order in which nodes are walked.
TEST_F(Actions, ActionsRunDuringAFrameFirstStepInTheNextOne) {
    Node* first = addNode();
    Node* later = addNode();  // walked after `first` in the same frame
    first->runAction(act::callFunc([&] {
        first->runAction(act::moveBy(1, {60, 0}));
        later->runAction(act::moveBy(1, {60, 0}));
    }));
    frames(1);
    EXPECT_EQ(first->position().x, 0);
    EXPECT_EQ(later->position().x, 0);
    frames(1);
    EXPECT_NEAR(first->position().x, 1, kTolerance);
    EXPECT_NEAR(later->position().x, 1, kTolerance);
}

TEST_F(Actions, AClonedActionStartsAfresh) {
    Node* a = addNode();
    Node* b = addNode();
    ActionPtr original = act::sequence(act::moveBy(0.1f, {5, 0}), act::repeat(act::scaleBy(0.1f, 2), 2));
    // Cloned before the original is moved into `runAction`, after which `original` is empty.
    ActionPtr copy = original->clone();
    a->runAction(std::move(original));
    frames(6);
    // By now the first node has finished its move and is about to scale. A copy that shared
    // progress or the repeat count with it would end short of 5 and of 1 * 2 * 2 = 4.
    b->runAction(std::move(copy));
    frames(30);
    EXPECT_EQ(a->position(), b->position());
    EXPECT_FLOAT_EQ(a->scale(), 4);
    EXPECT_FLOAT_EQ(b->scale(), 4);
}

TEST_F(Actions, NullActionsAreRefusedWithALogLine) {
    test_support::LogCapture log;
    Node* node = addNode();
    EXPECT_EQ(node->runAction(nullptr), nullptr);
    node->runAction(act::sequence(act::delay(0.1f), nullptr));
    frames(7);
    EXPECT_EQ(node->runningActionCount(), 0u);
    // One line for the null action and one for the null part of the sequence, which still runs its
    // delay and ends.
    EXPECT_EQ(log.lines.size(), 2u);
}

// The Farkle panel's countdown: wait 0.5 s, then five frames at 1 s each, then the call-back.
TEST_F(Actions, AnimateShowsEachFrameOnTimeThenCallsBack) {
    test_support::LogCapture log;  // the frames are missing images: placeholders, one line each
    auto* sprite = add(scene, Sprite::create("Time_5.png"));
    bool called = false;
    sprite->runAction(act::sequence(
        act::delay(0.5f),
        act::animate({"Time_4.png", "Time_3.png", "Time_2.png", "Time_1.png", "Time_0.png"}, 1.0f),
        act::callFunc([&] { called = true; })));
    // Frame counts from the start, at 60 a second. The delay ends at 30 and each image lasts 60
    // frames, so the pairs 29/30 and 89/90 sit on either side of a switch, and the last image
    // comes at 30 + 4 * 60 = 270.
    const std::vector<std::pair<int, std::string>> expected = {
        {29, "Time_5.png"}, {30, "Time_4.png"}, {89, "Time_4.png"}, {90, "Time_3.png"}, {270, "Time_0.png"}};
    int at = 0;
    for (const auto& [frame, image] : expected) {
        // `frame` is a total, so only the frames since the previous check are run.
        frames(frame - at);
        at = frame;
        EXPECT_EQ(sprite->imageName(), image) << "after frame " << frame;
    }
    // One frame short of 330: the last image also gets its full second before the callback.
    frames(329 - at);
    EXPECT_FALSE(called);
    frames(1);  // 5.5 s
    EXPECT_TRUE(called);
    EXPECT_EQ(sprite->imageName(), "Time_0.png");
}

TEST_F(Actions, SetImageAndProgressToReachTheirNodes) {
    test_support::LogCapture log;
    auto* sprite = add(scene, Sprite::create("a.png"));
    auto* bar = add(scene, ProgressBar::create("bar.png"));
    Node* plain = addNode();
    sprite->runAction(act::setImage("b.png"));
    bar->runAction(act::progressTo(1, 80));
    plain->runAction(act::progressTo(1, 80));  // not a bar: no effect, no harm
    plain->runAction(act::setImage("b.png"));
    frames(30);
    EXPECT_EQ(sprite->imageName(), "b.png");
    EXPECT_NEAR(bar->percentage(), 40, 0.01);
    frames(30);
    EXPECT_NEAR(bar->percentage(), 80, 0.01);
    // An action on a node of the wrong kind still has to end, or it would stay on the node for
    // good.
    EXPECT_EQ(plain->runningActionCount(), 0u);
}

TEST(Easing, ElasticInOutSettlesOnItsEndsAndOvershoots) {
    EXPECT_EQ(easeElasticInOutCurve(0, 0.3f), 0);
    EXPECT_EQ(easeElasticInOutCurve(1, 0.3f), 1);
    EXPECT_NEAR(easeElasticInOutCurve(0.5f, 0.3f), 0.5f, 1e-6);
    // Started at the curve's end values, so only samples outside 0 to 1 can move them.
    float lowest = 0, highest = 1;
    for (int i = 1; i < 1000; ++i) {
        const float v = easeElasticInOutCurve(static_cast<float>(i) / 1000, 0.3f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    EXPECT_LT(lowest, -0.05f);  // winds up below the start before the middle
    EXPECT_GT(highest, 1.05f);  // and overshoots the end after it
    EXPECT_NEAR(easeElasticInOutCurve(0.5f + 1e-3f, 0.3f), 0.5f, 0.05f);  // continuous through the middle
}

}  // namespace
}  // namespace engine::test
