/*
 * Tests named timers on scene nodes: one-shot, repeating and per-frame callbacks, and how they
 * behave when cancelled, replaced or rescheduled while frames run. Each test schedules callbacks
 * on a node, steps the engine by a chosen frame time, then compares the recorded calls, gaps or
 * frame numbers with exact expectations. The callbacks write to locals captured by reference, so
 * those locals must stay alive for as long as the timer can still fire.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/action.h"
#include "tests/engine/engine_fixture.h"

namespace engine::test {
namespace {

class Timers : public EngineTest {
  protected:
    // Frames (1-based) in which `fired` grew, over `count` frames of `dt`.
    template <class Fired>
    std::vector<int> firingFrames(int count, float dt, Fired fired) {
        std::vector<int> at;
        // Starts from the current count, so calls made before this point are not attributed to
        // frame 1.
        int seen = fired();
        for (int i = 1; i <= count; ++i) {
            frames(1, dt);
            // Adds one entry per call, so a frame in which the timer fires twice appears twice in
            // the result.
            for (; seen < fired(); ++seen) at.push_back(i);
        }
        return at;
    }
};

struct OnceCase {
    float delay;
    float dt;
    int frame;  // the first frame whose summed time reaches the delay
};

class OneShotTiming : public Timers, public ::testing::WithParamInterface<OnceCase> {};

TEST_P(OneShotTiming, FiresInTheFirstFrameThatReachesTheDelay) {
    const OnceCase c = GetParam();
    int calls = 0;
    addNode()->scheduleOnce("step", c.delay, [&] { ++calls; });
    // The 20 extra frames would expose a second call, which would add an entry and break the
    // match.
    EXPECT_EQ(firingFrames(c.frame + 20, c.dt, [&] { return calls; }), std::vector<int>{c.frame});
}

// With 0.07 s frames, seven frames sum to 0.49 s, so a 0.5 s delay is reached in the eighth. A
// zero delay still waits for the first frame.
INSTANTIATE_TEST_SUITE_P(Timers, OneShotTiming,
                         ::testing::Values(OnceCase{0.5f, 1.0f / 60, 30}, OnceCase{0.5f, 1.0f / 30, 15},
                                           OnceCase{0.5f, 0.07f, 8}, OnceCase{0.3f, 0.1f, 3},
                                           OnceCase{1.0f, 1.0f / 60, 60}, OnceCase{0, 1.0f / 60, 1}));

TEST_F(Timers, SchedulingTheSameNameAgainReplacesThePendingCall) {
    std::vector<std::string> calls;
    Node* node = addNode();
    node->scheduleOnce("Start_Round", 0.5f, [&] { calls.push_back("first"); });
    frames(6);
    node->scheduleOnce("Start_Round", 0.2f, [&] { calls.push_back("second"); });
    // Stops at frame 17 overall; the replacement is due at 18 and the replaced call would have
    // been due at 30, which the later 60 frames pass.
    frames(11);
    EXPECT_TRUE(calls.empty());
    frames(1);  // 0.2 s after the second request
    EXPECT_EQ(calls, std::vector<std::string>{"second"});
    frames(60);
    EXPECT_EQ(calls, std::vector<std::string>{"second"});
    EXPECT_FALSE(node->isScheduled("Start_Round"));
}

TEST_F(Timers, CancelledTimersNeverFire) {
    int calls = 0;
    Node* node = addNode();
    node->scheduleOnce("a", 0.1f, [&] { ++calls; });
    node->schedule("b", 0.1f, [&](float) { ++calls; });
    EXPECT_TRUE(node->isScheduled("a"));
    node->unschedule("a");
    // Three frames are about 0.05 s, so "b" is still pending when everything is unscheduled.
    frames(3);
    node->unscheduleAll();
    frames(60);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(node->isScheduled("a"));
    EXPECT_FALSE(node->isScheduled("b"));
}

TEST_F(Timers, ARepeatingTimerCanCancelItselfFromItsCallback) {
    int calls = 0;
    Node* node = addNode();
    node->schedule("tick", 0.1f, [&](float) {
        if (++calls == 3) node->unschedule("tick");
    });
    frames(120);
    EXPECT_EQ(calls, 3);
}

TEST_F(Timers, ACallbackCanCancelAnotherTimerDueInTheSameFrame) {
    std::vector<std::string> calls;
    Node* node = addNode();
    // Relies on timers due in the same frame running in the order they were scheduled.
    node->scheduleOnce("first", 0.1f, [&] {
        calls.push_back("first");
        node->unschedule("second");
    });
    node->scheduleOnce("second", 0.1f, [&] { calls.push_back("second"); });
    frames(30);
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
}

// Rescheduling from inside the callback counts from the next frame, as for any callback.
TEST_F(Timers, AOneShotCanScheduleItselfAgain) {
    std::vector<int> at;
    Node* node = addNode();
    // The lambda refers to itself by reference, so this variable must outlive the frames that run
    // it.
    std::function<void()> again = [&] {
        // The frame count advances only after callbacks have run, hence the + 1 to get the 1-based
        // number of the current frame.
        at.push_back(static_cast<int>(engine->frameCount()) + 1);
        if (at.size() < 3) node->scheduleOnce("again", 0.1f, again);
    };
    node->scheduleOnce("again", 0.1f, again);
    frames(60);
    EXPECT_EQ(at, (std::vector<int>{6, 12, 18}));
}

TEST_F(Timers, RepeatsAfterAFirstDelayAndReportsTheGaps) {
    std::vector<float> gaps;
    // The last two arguments are the first delay and the number of repeats after the first call,
    // giving three calls: at 0.5, 0.75 and 1.0 s.
    addNode()->schedule(
        "r", 0.25f, [&](float gap) { gaps.push_back(gap); }, 0.5f, 2);
    EXPECT_EQ(firingFrames(120, kSixtieth, [&] { return static_cast<int>(gaps.size()); }),
              (std::vector<int>{30, 45, 60}));
    EXPECT_EQ(gaps, (std::vector<float>{0.5f, 0.25f, 0.25f}));
}

TEST_F(Timers, WithoutAFirstDelayTheFirstCallComesAfterOneInterval) {
    int calls = 0;
    addNode()->schedule("Update_Coin", 0.1f, [&](float) { ++calls; });
    EXPECT_EQ(firingFrames(19, kSixtieth, [&] { return calls; }), (std::vector<int>{6, 12, 18}));
}

// Intervals are counted from the schedule, not from the frame a call happened to land in.
TEST_F(Timers, IntervalsDoNotDrift) {
    for (const float dt : {1.0f / 60, 0.07f, 0.033f}) {
        int calls = 0;
        Node* node = addNode();
        node->schedule("tick", 0.1f, [&](float) { ++calls; });
        double t = 0;
        // Stops just short of 10 s, so the hundredth call is not yet due.
        while (t + dt < 10.0 - 1e-3) {
            frames(1, dt);
            t += dt;
        }
        EXPECT_EQ(calls, 99) << "dt " << dt;  // 0.1 .. 9.9
        while (calls < 100) {
            frames(1, dt);
            t += dt;
        }
        EXPECT_GE(t, 10.0 - 1e-5) << "dt " << dt;
        EXPECT_LT(t, 10.0 + dt) << "dt " << dt;
        // The callback refers to this iteration's `calls`, so the node must go before the next
        // iteration steps more frames.
        node->removeFromParent();
    }
}

TEST_F(Timers, ALongFrameCatchesUp) {
    std::vector<float> gaps;
    addNode()->schedule("tick", 0.1f, [&](float gap) { gaps.push_back(gap); });
    // 0.55 s covers the calls due at 0.1 to 0.5 s; the 0.05 s left over counts towards the sixth,
    // at 0.6 s.
    frames(1, 0.55f);
    EXPECT_EQ(gaps, std::vector<float>(5, 0.1f));
    frames(1, 0.05f);
    EXPECT_EQ(gaps.size(), 6u);
}

TEST_F(Timers, IntervalZeroRunsEveryFrameWithTheFrameTime) {
    std::vector<float> gaps;
    addNode()->schedule(
        "each", 0, [&](float gap) { gaps.push_back(gap); }, 0, 3);
    // Three repeats allow four calls, so the last three of these seven frames add nothing.
    frames(2, 0.02f);
    frames(5, 0.03f);
    EXPECT_EQ(gaps, (std::vector<float>{0.02f, 0.02f, 0.03f, 0.03f}));
}

TEST_F(Timers, UpdateRunsEveryFrameUntilUnscheduled) {
    struct Counting : Node {
        std::vector<float> seen;
        void update(float dt) override { seen.push_back(dt); }
    };
    auto* node = add(scene, std::make_unique<Counting>());
    node->scheduleUpdate();
    frames(2, 0.02f);
    node->unscheduleUpdate();
    frames(2);
    EXPECT_EQ(node->seen, (std::vector<float>{0.02f, 0.02f}));
}

TEST_F(Timers, OnlyRunningNodesStep) {
    int calls = 0;
    auto detached = std::make_unique<Node>();
    detached->scheduleOnce("x", 0, [&] { ++calls; });
    detached->runAction(act::moveBy(0.1f, {10, 0}));
    frames(30);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(detached->position().x, 0);
    // Added later, it starts from where it was.
    Node* node = scene->addChild(std::move(detached));
    // Six frames make up the 0.1 s the move takes, so it ends at x = 10.
    frames(6);
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(node->position().x, 10, 1e-4);
}

}  // namespace
}  // namespace engine::test
