// Node actions: running, stopping and stepping the actions a node owns.
#include <algorithm>

#include "engine/action.h"
#include "engine/frame_step.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/node_internal.h"

namespace engine {

Action* Node::runAction(ActionPtr action) {
    if (!action) {
        log("runAction: no action given");
        return nullptr;
    }
    Action* raw = action.get();
    raw->start(this);
    actions_.push_back({std::move(action), frame_step::stampForNewWork(), false});
    return raw;
}

void Node::stopAllActions() {
    for (auto& entry : actions_) {
        if (entry.over) continue;
        entry.over = true;
        entry.action->stop();
    }
    // While stepping, the action being stepped may be the caller: it is swept after the step.
    if (!steppingActions_) actions_.clear();
}

void Node::stopAction(Action* action) {
    const auto it = std::find_if(actions_.begin(), actions_.end(),
                                 [&](const RunningAction& e) { return !e.over && e.action.get() == action; });
    if (it == actions_.end()) return;  // ended already, or never ran here
    it->over = true;
    it->action->stop();
    if (!steppingActions_) actions_.erase(it);
}

std::size_t Node::runningActionCount() const {
    return static_cast<std::size_t>(
        std::count_if(actions_.begin(), actions_.end(), [](const RunningAction& e) { return !e.over; }));
}

// Callbacks may run and stop actions on this node: actions are boxed, stopped ones are only marked,
// and actions run during the step wait for the next frame.
void Node::stepActions(float dt) {
    steppingActions_ = true;
    const std::size_t count = actions_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (actions_[i].over || !frame_step::isDue(actions_[i].stamp)) continue;
        Action* action = actions_[i].action.get();
        const float left = action->step(dt);
        // The vector may have grown during the step; index again.
        if (left >= 0 || action->isDone()) actions_[i].over = true;
    }
    steppingActions_ = false;
    std::erase_if(actions_, [](const RunningAction& e) { return e.over; });
}

}  // namespace engine
