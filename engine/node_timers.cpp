// Node timers: the per-frame update and named one-shot and repeating callbacks, stepped by frame
// time. Time is kept in double so that long runs of small frames do not drift.
#include <algorithm>
#include <cmath>

#include "engine/frame_step.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/node_internal.h"

namespace engine {
namespace {

// A frame far longer than the interval makes up at most this many calls; the rest are dropped.
constexpr int kMaxCatchUpCalls = 60;

}  // namespace

void Node::scheduleOnce(std::string key, float delay, std::function<void()> fn) {
    if (!fn) {
        log("scheduleOnce '%s': no function given", key.c_str());
        return;
    }
    unschedule(key);
    auto timer = std::make_unique<Timer>();
    timer->key = std::move(key);
    timer->once = std::move(fn);
    timer->untilDue = std::max(delay, 0.0f);
    timer->stamp = frame_step::stampForNewWork();
    timers_.push_back(std::move(timer));
}

void Node::schedule(std::string key, float interval, std::function<void(float)> fn, float firstDelay,
                    unsigned repeat) {
    if (!fn) {
        log("schedule '%s': no function given", key.c_str());
        return;
    }
    unschedule(key);
    auto timer = std::make_unique<Timer>();
    timer->key = std::move(key);
    timer->repeat = std::move(fn);
    timer->interval = std::max(interval, 0.0f);
    timer->untilDue = firstDelay > 0 ? firstDelay : timer->interval;
    // A timer called every frame reports the frame time it has seen; one with an interval reports
    // the nominal gap, which stays exact when a long frame makes it catch up.
    timer->nextGap = timer->interval > 0 ? timer->untilDue : 0;
    timer->callsLeft = repeat;
    timer->stamp = frame_step::stampForNewWork();
    timers_.push_back(std::move(timer));
}

void Node::unschedule(std::string_view key) {
    for (auto& timer : timers_) {
        if (timer->key == key) timer->over = true;
    }
    if (!steppingTimers_) std::erase_if(timers_, [](const auto& t) { return t->over; });
}

bool Node::isScheduled(std::string_view key) const {
    return std::any_of(timers_.begin(), timers_.end(),
                       [&](const auto& t) { return !t->over && t->key == key; });
}

void Node::unscheduleAll() {
    for (auto& timer : timers_) timer->over = true;
    if (!steppingTimers_) timers_.clear();
}

void Node::scheduleUpdate() {
    if (updateScheduled_) return;
    updateScheduled_ = true;
    updateStamp_ = frame_step::stampForNewWork();
}

void Node::unscheduleUpdate() {
    updateScheduled_ = false;
}

// Callbacks may schedule and cancel anything, their own timer included: timers are boxed (a new
// one never moves a running one), cancelled ones are only marked, and timers added during the step
// wait for the next frame.
void Node::stepTimers(float dt) {
    steppingTimers_ = true;
    if (updateScheduled_ && frame_step::isDue(updateStamp_)) update(dt);
    const std::size_t count = timers_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Timer& t = *timers_[i];
        if (t.over || !frame_step::isDue(t.stamp)) continue;
        t.untilDue -= dt;
        if (t.interval <= 0) t.nextGap += dt;
        for (int calls = 0; !t.over && t.untilDue <= kTimeEpsilon;) {
            if (t.once) {
                t.over = true;
                t.once();
                break;
            }
            const auto gap = static_cast<float>(t.nextGap);
            if (t.callsLeft == 0) {
                t.over = true;
            } else if (t.callsLeft != kRepeatForever) {
                --t.callsLeft;
            }
            if (t.interval <= 0) {  // every frame: once per frame, whatever the delay left behind
                t.untilDue = 0;
                t.nextGap = 0;
                t.repeat(gap);
                break;
            }
            t.untilDue += t.interval;
            t.nextGap = t.interval;
            t.repeat(gap);
            if (++calls == kMaxCatchUpCalls && t.untilDue <= kTimeEpsilon) {
                t.untilDue += std::ceil((kTimeEpsilon - t.untilDue) / t.interval) * t.interval;
                break;
            }
        }
    }
    steppingTimers_ = false;
    std::erase_if(timers_, [](const auto& t) { return t->over; });
}

}  // namespace engine
