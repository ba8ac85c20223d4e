// The tweens: move, jump, scale, rotate, fade, blink, delay, frame animation and progress.
#include <algorithm>
#include <cmath>

#include "engine/action.h"
#include "engine/action_kinds.h"
#include "engine/engine.h"
#include "engine/progress_bar.h"
#include "engine/sprite.h"

namespace engine {
namespace {

// start() fixes both end points once and update() works from them alone, so while this runs it
// overwrites a position set by other code.
class Move : public Tween {
  public:
    // Either `to` (absolute) or `delta` (relative to where the node is at start).
    Move(float seconds, Vec2 value, bool relative) : Tween(seconds), value_(value), relative_(relative) {}
    void start(Node* target) override {
        Tween::start(target);
        from_ = target->position();
        // From (10, 20) the value (5, 0) ends at (15, 20) when relative and at (5, 0) when
        // absolute.
        to_ = relative_ ? from_ + value_ : value_;
    }
    void update(float t) override { target_->setPosition(lerp(from_, to_, t)); }
    // Passes on the constructor values and not from_ or to_, so the copy measures from where its
    // own node is when it starts.
    ActionPtr clone() const override { return std::make_unique<Move>(duration(), value_, relative_); }

  private:
    Vec2 value_, from_, to_;
    bool relative_;
};

// `jumps` parabolic arcs of `height` on the straight path from start to end.
class Jump : public Tween {
  public:
    // A negative jumps counts as 0, which makes arc 0 in update() and leaves a plain straight
    // move.
    Jump(float seconds, Vec2 value, bool relative, float height, int jumps)
        : Tween(seconds), value_(value), relative_(relative), height_(height), jumps_(std::max(jumps, 0)) {}
    void start(Node* target) override {
        Tween::start(target);
        from_ = target->position();
        // An absolute goal becomes an offset here, so update() treats both cases the same way.
        delta_ = relative_ ? value_ : value_ - from_;
    }
    void update(float t) override {
        // arc runs from 0 to 1 within each jump. With 2 jumps, t = 0.25 gives arc 0.5 and a lift
        // of height * 4 * 0.5 * 0.5, the full height. At t = 1 the remainder is 0, so the node
        // lands without lift.
        const float arc = std::fmod(t * static_cast<float>(jumps_), 1.0f);
        const float lift = height_ * 4 * arc * (1 - arc);
        const Vec2 end = from_ + delta_;
        target_->setPosition(lerp(from_.x, end.x, t), lerp(from_.y, end.y, t) + lift);
    }
    ActionPtr clone() const override {
        return std::make_unique<Jump>(duration(), value_, relative_, height_, jumps_);
    }

  private:
    Vec2 value_, from_, delta_;
    bool relative_;
    float height_;
    int jumps_;
};

class Scale : public Tween {
  public:
    Scale(float seconds, float sx, float sy, bool relative)
        : Tween(seconds), sx_(sx), sy_(sy), relative_(relative) {}
    void start(Node* target) override {
        Tween::start(target);
        fromX_ = target->scaleX();
        fromY_ = target->scaleY();
        // Relative factors multiply the scale found at start: 1.5 scaled by 2 ends at 3, and a
        // scale of 0 stays 0.
        toX_ = relative_ ? fromX_ * sx_ : sx_;
        toY_ = relative_ ? fromY_ * sy_ : sy_;
    }
    void update(float t) override {
        target_->setScaleX(lerp(fromX_, toX_, t));
        target_->setScaleY(lerp(fromY_, toY_, t));
    }
    ActionPtr clone() const override { return std::make_unique<Scale>(duration(), sx_, sy_, relative_); }

  private:
    float sx_, sy_, fromX_ = 1, fromY_ = 1, toX_ = 1, toY_ = 1;
    bool relative_;
};

class RotateTo : public Tween {
  public:
    RotateTo(float seconds, float degrees) : Tween(seconds), degrees_(degrees) {}
    void start(Node* target) override {
        Tween::start(target);
        // The short way from the current angle taken modulo 360 (fmod keeps its sign).
        from_ = std::fmod(target->rotation(), 360.0f);
        // From 350 to 10 the difference is -340, which becomes a turn of +20. One correction is
        // enough for degrees from -180 to 180, since from_ lies strictly between -360 and 360.
        turn_ = degrees_ - from_;
        if (turn_ > 180) turn_ -= 360;
        if (turn_ < -180) turn_ += 360;
    }
    // Ends at from_ + turn_, so the node may finish on an equal angle outside one circle, such as
    // 370 for 10.
    void update(float t) override { target_->setRotation(lerp(from_, from_ + turn_, t)); }
    ActionPtr clone() const override { return std::make_unique<RotateTo>(duration(), degrees_); }

  private:
    float degrees_, from_ = 0, turn_ = 0;
};

// Does no wrapping to the short way: from 90, a turn of 720 runs to 810, two full circles.
class RotateBy : public Tween {
  public:
    RotateBy(float seconds, float degrees) : Tween(seconds), degrees_(degrees) {}
    void start(Node* target) override {
        Tween::start(target);
        from_ = target->rotation();
    }
    void update(float t) override { target_->setRotation(lerp(from_, from_ + degrees_, t)); }
    ActionPtr clone() const override { return std::make_unique<RotateBy>(duration(), degrees_); }

  private:
    float degrees_, from_ = 0;
};

class FadeTo : public Tween {
  public:
    FadeTo(float seconds, std::uint8_t opacity) : Tween(seconds), to_(opacity) {}
    void start(Node* target) override {
        Tween::start(target);
        from_ = target->opacity();
    }
    void update(float t) override {
        const float value = lerp(static_cast<float>(from_), static_cast<float>(to_), t);
        // An ease can push the value outside 0 to 255, and without the clamp 260 would wrap to 4
        // in the cast. Halfway from 255 to 0 is 127.5, which rounds to 128.
        target_->setOpacity(static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L)));
    }
    ActionPtr clone() const override { return std::make_unique<FadeTo>(duration(), to_); }

  private:
    std::uint8_t to_, from_ = 255;
};

// Each of `times` slices of the duration is hidden in its first half and shown in its second.
class Blink : public Tween {
  public:
    Blink(float seconds, int times) : Tween(seconds), times_(std::max(times, 0)) {}
    void start(Node* target) override {
        Tween::start(target);
        // The node may have been hidden before, so the end of the blink goes back to this state
        // and not simply to visible.
        wasVisible_ = target->isVisible();
    }
    void update(float t) override {
        // The zero test also keeps the slice below from dividing by zero; a negative count became
        // 0 in the constructor.
        if (t >= 1 || times_ == 0) {
            target_->setVisible(wasVisible_);
            return;
        }
        const float slice = 1.0f / static_cast<float>(times_);
        // With times_ at 2 a slice is 0.5, so t = 0.1 is hidden and t = 0.3 is shown.
        target_->setVisible(std::fmod(t, slice) >= slice / 2);
    }
    // A stop can come in a hidden half, so the visibility from start() is put back if target_ is
    // set.
    void stop() override {
        Tween::stop();
        if (target_) target_->setVisible(wasVisible_);
    }
    ActionPtr clone() const override { return std::make_unique<Blink>(duration(), times_); }

  private:
    int times_;
    bool wasVisible_ = true;
};

class Delay : public Tween {
  public:
    using Tween::Tween;
    void update(float) override {}
    ActionPtr clone() const override { return std::make_unique<Delay>(duration()); }
};

// Frame i of the run shows from i * secondsPerFrame; the last frame stays at the end. A frame's
// texture is held from its first showing while the action lives, so the frames not on show are not
// let go at a scene change and loaded again a moment later.
class Animate : public Tween {
  public:
    // 4 frames of 0.1 s in 2 loops last 0.8 s. The base is built before the members, so
    // frames.size() is read before frames_ takes the vector over.
    Animate(std::vector<std::string> frames, float secondsPerFrame, unsigned loops)
        : Tween(secondsPerFrame * static_cast<float>(frames.size()) * static_cast<float>(loops)),
          frames_(std::move(frames)),
          secondsPerFrame_(secondsPerFrame),
          loops_(loops) {}
    void start(Node* target) override {
        Tween::start(target);
        // Forgetting the last index makes a restarted action set its first image again. Holds from
        // an earlier run stay, as a resize to the same size leaves them alone.
        shown_ = kNone;
        held_.resize(frames_.size());
    }
    void update(float t) override {
        auto* sprite = dynamic_cast<Sprite*>(target_);
        const std::size_t total = frames_.size() * loops_;
        // Without frames or loops, total - 1 below would wrap round. A node that is not a Sprite
        // just lets the time pass.
        if (!sprite || total == 0) return;
        // The slack keeps a frame due exactly on a frame boundary from showing one frame late.
        const auto reached = static_cast<std::size_t>(std::max(t, 0.0f) * static_cast<float>(total) + 1e-4f);
        // With 3 frames and 2 loops total is 6. At t = 0.5 reached is 3 and the index 0, where the
        // second loop begins. At t = 1 the min turns 6 into 5, which is frame 2 and not frame 0
        // again.
        const std::size_t index = std::min(reached, total - 1) % frames_.size();
        if (index == shown_) return;
        shown_ = index;
        sprite->setImage(frames_[index]);
        // Tested at each change of frame and not only in the first loop, so a hold whose get() is
        // still null is tried again.
        if (!held_[index].get()) held_[index] = TextureHold(Engine::get().textures(), frames_[index]);
    }
    // The copy gets no holds from here and fills its own as it runs.
    ActionPtr clone() const override { return std::make_unique<Animate>(frames_, secondsPerFrame_, loops_); }

  private:
    // No real index can equal this, so the first update after start() gets past the comparison
    // with shown_.
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::vector<std::string> frames_;
    std::vector<TextureHold> held_;  // one a frame, empty until it shows
    float secondsPerFrame_;
    unsigned loops_;
    std::size_t shown_ = kNone;
};

// On a node that is not a ProgressBar this only lasts its duration, because start() and update()
// both check the type.
class ProgressTo : public Tween {
  public:
    ProgressTo(float seconds, float percent) : Tween(seconds), to_(percent) {}
    void start(Node* target) override {
        Tween::start(target);
        auto* bar = dynamic_cast<ProgressBar*>(target);
        from_ = bar ? bar->percentage() : 0;
    }
    void update(float t) override {
        if (auto* bar = dynamic_cast<ProgressBar*>(target_)) bar->setPercentage(lerp(from_, to_, t));
    }
    ActionPtr clone() const override { return std::make_unique<ProgressTo>(duration(), to_); }

  private:
    float to_, from_ = 0;
};

}  // namespace

namespace act {

// Here false makes the value a destination; moveBy passes true to make it an offset. The jump and
// scale pairs below follow the same scheme.
ActionPtr moveTo(float seconds, Vec2 to) {
    return std::make_unique<Move>(seconds, to, false);
}
ActionPtr moveBy(float seconds, Vec2 delta) {
    return std::make_unique<Move>(seconds, delta, true);
}
ActionPtr jumpTo(float seconds, Vec2 to, float height, int jumps) {
    return std::make_unique<Jump>(seconds, to, false, height, jumps);
}
ActionPtr jumpBy(float seconds, Vec2 delta, float height, int jumps) {
    return std::make_unique<Jump>(seconds, delta, true, height, jumps);
}
// Both axes get the same target, so a node with unequal scales ends with equal ones; scaleBy with
// one factor keeps their ratio.
ActionPtr scaleTo(float seconds, float s) {
    return std::make_unique<Scale>(seconds, s, s, false);
}
ActionPtr scaleTo(float seconds, float sx, float sy) {
    return std::make_unique<Scale>(seconds, sx, sy, false);
}
ActionPtr scaleBy(float seconds, float s) {
    return std::make_unique<Scale>(seconds, s, s, true);
}
ActionPtr scaleBy(float seconds, float sx, float sy) {
    return std::make_unique<Scale>(seconds, sx, sy, true);
}
ActionPtr rotateTo(float seconds, float degrees) {
    return std::make_unique<RotateTo>(seconds, degrees);
}
ActionPtr rotateBy(float seconds, float degrees) {
    return std::make_unique<RotateBy>(seconds, degrees);
}
ActionPtr fadeTo(float seconds, std::uint8_t opacity) {
    return std::make_unique<FadeTo>(seconds, opacity);
}
ActionPtr blink(float seconds, int times) {
    return std::make_unique<Blink>(seconds, times);
}
ActionPtr delay(float seconds) {
    return std::make_unique<Delay>(seconds);
}
// loops counts full runs through the frames; 0 gives an action of zero duration that shows
// nothing.
ActionPtr animate(std::vector<std::string> frames, float secondsPerFrame, unsigned loops) {
    return std::make_unique<Animate>(std::move(frames), secondsPerFrame, loops);
}
ActionPtr progressTo(float seconds, float percent) {
    return std::make_unique<ProgressTo>(seconds, percent);
}

}  // namespace act
}  // namespace engine
