// Internal to the engine: the two shapes of simple action. A tween maps its progress (0 to 1) to
// the node and takes exact frame time; an instant action does its work in the step that reaches it.
#pragma once

#include "engine/action.h"
#include "engine/frame_step.h"

namespace engine {

class Tween : public Action {
  public:
    explicit Tween(float seconds);
    void start(Node* target) override;
    float step(float dt) override;
    bool isDone() const override { return done_; }
    float duration() const override { return duration_; }
    // Shows the state at `progress` (0 = start, 1 = end; an ease may go past either end).
    virtual void update(float progress) = 0;

  private:
    float duration_;
    double elapsed_ = 0;
    bool done_ = false;
};

class InstantAction : public Action {
  public:
    void start(Node* target) override;
    float step(float dt) override;
    bool isDone() const override { return done_; }
    float duration() const override { return 0; }

  protected:
    virtual void run() = 0;

  private:
    bool done_ = false;
};

// a + (b - a) * t, landing exactly on b at t = 1.
inline float lerp(float a, float b, float t) {
    return t == 1 ? b : a + (b - a) * t;
}
inline Vec2 lerp(Vec2 a, Vec2 b, float t) {
    return {lerp(a.x, b.x, t), lerp(a.y, b.y, t)};
}

}  // namespace engine
