// Timed actions. An action runs on one node; interval actions take exact frame time: an action of
// 0.2 s reaches its target when 0.2 s of frame time have passed, whatever the frame rate, and the
// time left over at its end is handed to the next step of a sequence or repeat, so nothing drifts.
//
// Build them with the factories in engine::act and start them with Node::runAction.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/node.h"

namespace engine {

class Action {
public:
    virtual ~Action() = default;
    // Called once before the first step; captures start values from the target.
    virtual void start(Node* target);
    // Consumes up to `dt` seconds; returns the time left unused once the action has ended, or a
    // negative value while it is still running.
    virtual float step(float dt) = 0;
    virtual bool isDone() const = 0;
    // Seconds; 0 for instant actions, infinity for repeat-for-ever.
    virtual float duration() const = 0;
    virtual ActionPtr clone() const = 0;
    // Called when the node stops the action before its end (use Node::stopAction, not this).
    // Composites pass it on, so a sequence stopped by one of its own callbacks steps no further;
    // blink restores the node's visibility.
    virtual void stop() { stopped_ = true; }
    bool isStopped() const { return stopped_; }
    Node* target() const { return target_; }
    void setTag(int tag) { tag_ = tag; }
    int tag() const { return tag_; }

protected:
    Node* target_ = nullptr;
    int tag_ = kNoTag;
    bool stopped_ = false;
};

namespace act {

ActionPtr moveTo(float seconds, Vec2 to);
ActionPtr moveBy(float seconds, Vec2 delta);
// `height` in points, `jumps` arcs over the whole path.
ActionPtr jumpTo(float seconds, Vec2 to, float height, int jumps);
ActionPtr jumpBy(float seconds, Vec2 delta, float height, int jumps);
ActionPtr scaleTo(float seconds, float s);
ActionPtr scaleTo(float seconds, float sx, float sy);
ActionPtr scaleBy(float seconds, float s);
ActionPtr scaleBy(float seconds, float sx, float sy);
// Rotate-to turns the short way from the current angle taken modulo 360 (a wheel at 1275 degrees
// rotated to 202 ends at 202 after turning 7 degrees).
ActionPtr rotateTo(float seconds, float degrees);
ActionPtr rotateBy(float seconds, float degrees);
ActionPtr fadeTo(float seconds, std::uint8_t opacity);
// `times` blinks over `seconds`; the node's visibility is restored at the end.
ActionPtr blink(float seconds, int times);
ActionPtr show();
ActionPtr hide();
ActionPtr delay(float seconds);
ActionPtr callFunc(std::function<void()> fn);
ActionPtr removeSelf();
// Instantly shows another image on a sprite (no effect on other nodes).
ActionPtr setImage(std::string image);
// Shows `frames` (image names) one after another, `secondsPerFrame` each, `loops` times.
ActionPtr animate(std::vector<std::string> frames, float secondsPerFrame, unsigned loops = 1);
// Progress bars only: percentage 0-100.
ActionPtr progressTo(float seconds, float percent);

ActionPtr sequence(std::vector<ActionPtr> steps);
ActionPtr spawn(std::vector<ActionPtr> parts);
ActionPtr repeat(ActionPtr action, unsigned times);
ActionPtr repeatForever(ActionPtr action);
// Elastic in-out easing; `period` as in the classic formula (0.3 is the usual value). Eases the
// tweens (move, jump, scale, rotate, fade, blink, progress, animate, delay); others run uneased.
ActionPtr easeElasticInOut(ActionPtr action, float period);

// Variadic conveniences: act::sequence(act::delay(1), act::show()).
template <class... A>
ActionPtr sequence(ActionPtr first, A&&... rest) {
    std::vector<ActionPtr> v;
    v.push_back(std::move(first));
    (v.push_back(std::forward<A>(rest)), ...);
    return sequence(std::move(v));
}
template <class... A>
ActionPtr spawn(ActionPtr first, A&&... rest) {
    std::vector<ActionPtr> v;
    v.push_back(std::move(first));
    (v.push_back(std::forward<A>(rest)), ...);
    return spawn(std::move(v));
}

}  // namespace act

// Pure easing functions on t in [0, 1].
float easeElasticInOutCurve(float t, float period);

}  // namespace engine
