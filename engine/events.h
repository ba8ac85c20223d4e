// Input listeners. Touch listeners are all-at-once: each callback gets every touch of the event.
// Touch locations are design points in world space (the host hands view pixels to the engine,
// which converts them). Listeners are owned by a node and hear events while that node is running
// and the listener is enabled. Every live listener hears every event (nothing is swallowed); they
// are called front-most node first.
#pragma once

#include <functional>
#include <memory>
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

// Listeners that hand each kind of event to the target's public method of the same name, for the
// kinds it has: onTouchesBegan, onTouchesMoved, onTouchesEnded, onTouchesCancelled; onKeyPressed,
// onKeyReleased. A screen that handles its own touches and keys needs no wiring of its own.
template <class Target>
std::unique_ptr<TouchListener> touchListenerCalling(Target* target) {
    using Touches = const std::vector<Touch>&;
    auto listener = std::make_unique<TouchListener>();
    constexpr bool began = requires(Touches t) { target->onTouchesBegan(t); };
    constexpr bool moved = requires(Touches t) { target->onTouchesMoved(t); };
    constexpr bool ended = requires(Touches t) { target->onTouchesEnded(t); };
    constexpr bool cancelled = requires(Touches t) { target->onTouchesCancelled(t); };
    static_assert(began || moved || ended || cancelled, "touchListenerCalling: no public touch method");
    if constexpr (began) listener->onTouchesBegan = [target](Touches t) { target->onTouchesBegan(t); };
    if constexpr (moved) listener->onTouchesMoved = [target](Touches t) { target->onTouchesMoved(t); };
    if constexpr (ended) listener->onTouchesEnded = [target](Touches t) { target->onTouchesEnded(t); };
    if constexpr (cancelled)
        listener->onTouchesCancelled = [target](Touches t) { target->onTouchesCancelled(t); };
    return listener;
}

template <class Target>
std::unique_ptr<KeyListener> keyListenerCalling(Target* target) {
    auto listener = std::make_unique<KeyListener>();
    constexpr bool pressed = requires(KeyCode k) { target->onKeyPressed(k); };
    constexpr bool released = requires(KeyCode k) { target->onKeyReleased(k); };
    static_assert(pressed || released, "keyListenerCalling: no public key method");
    if constexpr (pressed) listener->onKeyPressed = [target](KeyCode k) { target->onKeyPressed(k); };
    if constexpr (released) listener->onKeyReleased = [target](KeyCode k) { target->onKeyReleased(k); };
    return listener;
}

}  // namespace engine
