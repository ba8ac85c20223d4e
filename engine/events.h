// Input listeners. Touch listeners are all-at-once: each callback gets every touch of the event.
// Touch locations are design points in world space (the host hands view pixels to the engine,
// which converts them). Listeners are owned by a node and hear events while that node is running
// and the listener is enabled. Every live listener hears every event (nothing is swallowed); they
// are called front-most node first.
#pragma once

#include <functional>
#include <vector>

#include "engine/geometry.h"

namespace engine {

class Node;

struct Touch {
    int id = 0;
    Vec2 location;          // design points, world space
    Vec2 previousLocation;  // design points, world space
};

class TouchListener {
public:
    std::function<void(const std::vector<Touch>&)> onTouchesBegan;
    std::function<void(const std::vector<Touch>&)> onTouchesMoved;
    std::function<void(const std::vector<Touch>&)> onTouchesEnded;
    std::function<void(const std::vector<Touch>&)> onTouchesCancelled;

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

private:
    bool enabled_ = true;
};

enum class KeyCode { Back, Menu, Other };

class KeyListener {
public:
    std::function<void(KeyCode)> onKeyPressed;
    std::function<void(KeyCode)> onKeyReleased;

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

private:
    bool enabled_ = true;
};

}  // namespace engine
