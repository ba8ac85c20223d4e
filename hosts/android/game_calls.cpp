/*
 * Takes the whole queue under the lock but runs it unlocked, so a running call can post without
 * deadlock.
 */
#include "hosts/android/game_calls.h"

#include <utility>

void GameCalls::post(std::function<void()> call) {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(call));
}

void GameCalls::runPending() {
    std::vector<std::function<void()>> due;
    {
        std::lock_guard lock(mutex_);
        due.swap(pending_);
    }
    for (auto& call : due) call();
}
