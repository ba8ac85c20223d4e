// Calls posted from several threads while the game's thread runs them: each runs once, on the
// game's thread, in the order its thread posted it; a call posted while the queue runs waits.
#include "hosts/android/game_calls.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

TEST(GameCalls, CallsFromManyThreadsRunOnceInOrderOnTheRunningThread) {
    constexpr int kThreads = 4, kCalls = 2000;
    GameCalls calls;
    std::vector<std::vector<int>> seen(kThreads);  // touched by the game's thread only
    std::atomic<bool> postersDone{false};
    std::thread::id gameThread;
    bool elsewhere = false;

    std::thread game([&] {
        gameThread = std::this_thread::get_id();
        while (!postersDone.load()) calls.runPending();
        calls.runPending();
    });
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t) {
        posters.emplace_back([&, t] {
            for (int i = 0; i < kCalls; ++i) {
                calls.post([&, t, i] {
                    if (std::this_thread::get_id() != gameThread) elsewhere = true;
                    seen[t].push_back(i);
                });
            }
        });
    }
    for (auto& poster : posters) poster.join();
    postersDone = true;
    game.join();

    EXPECT_FALSE(elsewhere);
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(kCalls)) << "thread " << t;
        for (int i = 0; i < kCalls; ++i) ASSERT_EQ(seen[t][i], i) << "thread " << t;
    }
}

TEST(GameCalls, ACallPostedWhileTheQueueRunsWaitsForTheNextRun) {
    GameCalls calls;
    int runs = 0;
    std::function<void()> again = [&] {
        ++runs;
        calls.post(again);
    };
    calls.post(again);
    calls.runPending();
    EXPECT_EQ(runs, 1);
    calls.runPending();
    EXPECT_EQ(runs, 2);
}

}  // namespace
