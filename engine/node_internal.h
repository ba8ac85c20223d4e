// Internal to the engine: the entries a node keeps for its running actions and its timers, and how
// removed nodes go.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/action.h"
#include "engine/node.h"

namespace engine {

// At the end of the frame (a callback of the node may be what removed it), or at once when no
// engine runs frames.
void destroyAtFrameEnd(std::unique_ptr<Node> node);

struct Node::RunningAction {
    ActionPtr action;
    std::uint64_t stamp = 0;  // frame step from which it steps
    bool over = false;        // ended or stopped; swept after the node's step
};

struct Node::Timer {
    std::string key;
    std::function<void()> once;         // one-shot timers
    std::function<void(float)> repeat;  // repeating timers
    double interval = 0;                // seconds between calls; 0 = every frame
    double untilDue = 0;                // seconds until the next call
    double nextGap = 0;                 // what the next call reports as time since the last one
    unsigned callsLeft = 0;             // after the next one; kRepeatForever = without end
    std::uint64_t stamp = 0;            // frame step from which it counts time
    bool over = false;                  // fired for the last time or cancelled; swept after the step
};

}  // namespace engine
