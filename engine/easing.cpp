// Easing: the pure curves and the action that applies one to a tween.
#include <cmath>
#include <numbers>

#include "engine/action.h"
#include "engine/action_kinds.h"
#include "engine/log.h"

namespace engine {

// The classic elastic in-out: it winds up before the middle and overshoots after it, settling
// exactly on 0 and 1 at the ends.
float easeElasticInOutCurve(float t, float period) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    const double p = period > 0 ? period : 0.3 * 1.5;
    const double shift = p / 4;
    const double u = static_cast<double>(t) * 2 - 1;
    const double wave = std::sin((u - shift) * 2 * std::numbers::pi / p);
    if (u < 0) return static_cast<float>(-0.5 * std::pow(2.0, 10 * u) * wave);
    return static_cast<float>(std::pow(2.0, -10 * u) * wave * 0.5 + 1);
}

namespace {

// Takes the timing of a tween and feeds it eased progress. An action that is not a tween (a
// sequence, an instant) runs as it is.
class EaseElasticInOut : public Tween {
  public:
    EaseElasticInOut(ActionPtr inner, float period)
        : Tween(inner->duration()),
          inner_(std::move(inner)),
          tween_(dynamic_cast<Tween*>(inner_.get())),
          period_(period) {}
    void start(Node* target) override {
        Tween::start(target);
        inner_->start(target);
    }
    float step(float dt) override { return tween_ ? Tween::step(dt) : inner_->step(dt); }
    bool isDone() const override { return tween_ ? Tween::isDone() : inner_->isDone(); }
    void update(float progress) override { tween_->update(easeElasticInOutCurve(progress, period_)); }
    void stop() override {
        Tween::stop();
        inner_->stop();
    }
    ActionPtr clone() const override { return std::make_unique<EaseElasticInOut>(inner_->clone(), period_); }

  private:
    ActionPtr inner_;
    Tween* tween_;  // inner_ as a tween, or null
    float period_;
};

}  // namespace

namespace act {

ActionPtr easeElasticInOut(ActionPtr action, float period) {
    if (!action) {
        log("easeElasticInOut: no action given");
        return delay(0);
    }
    return std::make_unique<EaseElasticInOut>(std::move(action), period);
}

}  // namespace act
}  // namespace engine
