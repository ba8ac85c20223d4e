/*
 * Holds the timekeeping shared by actions: a tween turns elapsed time into progress from 0 to 1
 * for update(), and an instant action runs once and uses no time.
 */
#include "engine/action.h"

#include <algorithm>

#include "engine/action_kinds.h"

namespace engine {

void Action::start(Node* target) {
    target_ = target;
    stopped_ = false;
}

Tween::Tween(float seconds) : duration_(std::max(seconds, 0.0f)) {}

void Tween::start(Node* target) {
    Action::start(target);
    elapsed_ = 0;
    done_ = false;
}

float Tween::step(float dt) {
    if (done_) return dt;
    elapsed_ += dt;
    if (elapsed_ + kTimeEpsilon >= duration_) {
        done_ = true;
        update(1);
        // Clamped at 0 because the epsilon can end a tween slightly early, and a negative result
        // would mean it is still running.
        return static_cast<float>(std::max(elapsed_ - duration_, 0.0));
    }
    update(static_cast<float>(elapsed_ / duration_));
    return -1;
}

void InstantAction::start(Node* target) {
    Action::start(target);
    done_ = false;
}

float InstantAction::step(float dt) {
    if (!done_) {
        done_ = true;
        run();
    }
    return dt;
}

}  // namespace engine
