// Actions made of actions: sequence, spawn, repeat and repeat-for-ever. Each hands the time left
// at the end of one part to the next, so a sequence of 0.2 s and 0.3 s ends after exactly 0.5 s.
// A composite stopped by a callback of one of its parts steps no further.
#include <algorithm>
#include <limits>

#include "engine/action.h"
#include "engine/log.h"

namespace engine {
namespace {

// Parts are owned singly and hold their own progress, so a copied composite needs its own clone of
// each.
std::vector<ActionPtr> cloneAll(const std::vector<ActionPtr>& actions) {
    std::vector<ActionPtr> copies;
    copies.reserve(actions.size());
    for (const auto& a : actions) copies.push_back(a->clone());
    return copies;
}

// The composites call their parts without a null test, so nulls have to be dropped before one is
// built.
std::vector<ActionPtr> withoutNulls(std::vector<ActionPtr> actions, const char* what) {
    const auto nulls = std::erase(actions, nullptr);
    if (nulls > 0) log("%s: %zu null actions left out", what, nulls);
    return actions;
}

// Runs its steps one at a time. Until done_ is set, current_ is the one step that has been started
// and not finished; an empty sequence is done at start and hands back all its time.
class Sequence : public Action {
  public:
    explicit Sequence(std::vector<ActionPtr> steps) : steps_(std::move(steps)) {}
    void start(Node* target) override {
        Action::start(target);
        current_ = 0;
        done_ = steps_.empty();
        if (!done_) steps_[0]->start(target);
    }
    // With steps of 0.2 s and 0.3 s and a dt of 0.25, the first step leaves 0.05, the second is
    // started and uses it up, and the result is -1. A step is started only when its turn comes, so
    // it captures the values the step before it left.
    float step(float dt) override {
        if (done_) return dt;
        for (;;) {
            const float left = steps_[current_]->step(dt);
            // stopped_ is tested straight after the step, because a callback inside it may have
            // stopped this sequence; going on would start the next step.
            if (left < 0 || stopped_) return -1;
            if (++current_ == steps_.size()) {
                done_ = true;
                return left;
            }
            steps_[current_]->start(target_);
            dt = left;
        }
    }
    void stop() override {
        Action::stop();
        // Only the current step is told: earlier ones have ended and later ones have not started.
        if (!done_) steps_[current_]->stop();
    }
    bool isDone() const override { return done_; }
    float duration() const override {
        float total = 0;
        for (const auto& s : steps_) total += s->duration();
        return total;
    }
    ActionPtr clone() const override { return std::make_unique<Sequence>(cloneAll(steps_)); }

  private:
    std::vector<ActionPtr> steps_;
    std::size_t current_ = 0;
    bool done_ = false;
};

// Ends with its longest part; the time left over is what that part left.
class Spawn : public Action {
  public:
    explicit Spawn(std::vector<ActionPtr> parts)
        : parts_(std::move(parts)), finished_(parts_.size(), false) {}
    void start(Node* target) override {
        Action::start(target);
        std::fill(finished_.begin(), finished_.end(), false);
        done_ = parts_.empty();
        for (auto& part : parts_) part->start(target);
    }
    // Every unfinished part gets the same dt. Parts of 0.2 s and 0.3 s given 0.5 leave 0.3 and
    // 0.2, and the smaller, 0.2, is returned as what the longest part left.
    float step(float dt) override {
        if (done_) return dt;
        float least = dt;
        bool allFinished = true;
        for (std::size_t i = 0; i < parts_.size(); ++i) {
            if (finished_[i]) continue;
            const float left = parts_[i]->step(dt);
            if (stopped_) return -1;
            if (left >= 0) {
                finished_[i] = true;
                least = std::min(least, left);
            } else {
                allFinished = false;
            }
        }
        // Time left by a part that ends early is not passed on while another still runs.
        if (!allFinished) return -1;
        done_ = true;
        return least;
    }
    void stop() override {
        Action::stop();
        for (std::size_t i = 0; i < parts_.size(); ++i) {
            // Finished parts are skipped. A part whose own callback caused the stop is not marked
            // finished yet, so it is told as well.
            if (!finished_[i]) parts_[i]->stop();
        }
    }
    bool isDone() const override { return done_; }
    float duration() const override {
        float longest = 0;
        for (const auto& p : parts_) longest = std::max(longest, p->duration());
        return longest;
    }
    ActionPtr clone() const override { return std::make_unique<Spawn>(cloneAll(parts_)); }

  private:
    std::vector<ActionPtr> parts_;
    std::vector<bool> finished_;
    bool done_ = false;
};

// Plays its body times_ times in a row. The body must not be null, which repeat() ensures; with
// times_ at 0 the body is not started and all the time is handed back.
class Repeat : public Action {
  public:
    Repeat(ActionPtr body, unsigned times) : body_(std::move(body)), times_(times) {}
    void start(Node* target) override {
        Action::start(target);
        count_ = 0;
        done_ = times_ == 0;
        if (!done_) body_->start(target);
    }
    // A 0.2 s body repeated 3 times and given 0.5 leaves 0.3, then 0.1, and its third round uses
    // that up and returns -1.
    float step(float dt) override {
        if (done_) return dt;
        for (;;) {
            const float left = body_->step(dt);
            if (left < 0 || stopped_) return -1;
            if (++count_ == times_) {
                done_ = true;
                return left;
            }
            // Starting the body again makes it capture fresh start values, so a relative move goes
            // on from where the last round ended.
            body_->start(target_);
            dt = left;
        }
    }
    void stop() override {
        Action::stop();
        if (!done_) body_->stop();
    }
    bool isDone() const override { return done_; }
    float duration() const override { return body_->duration() * static_cast<float>(times_); }
    ActionPtr clone() const override { return std::make_unique<Repeat>(body_->clone(), times_); }

  private:
    ActionPtr body_;
    unsigned times_;
    unsigned count_ = 0;
    bool done_ = false;
};

// Its step() returns nothing but -1, so a sequence does not get past it and a spawn holding it
// does not end. Only stop() finishes it.
class RepeatForever : public Action {
  public:
    explicit RepeatForever(ActionPtr body) : body_(std::move(body)) {}
    void start(Node* target) override {
        Action::start(target);
        body_->start(target);
    }
    float step(float dt) override {
        for (;;) {
            const float left = body_->step(dt);
            if (left < 0 || stopped_) return -1;
            // Restarted before the test below, so the body is ready for the next frame whichever
            // way this round leaves the loop.
            body_->start(target_);
            // A body that took no time (all instant) would loop for ever: once a frame is enough.
            if (left >= dt) return -1;
            dt = left;
        }
    }
    void stop() override {
        Action::stop();
        body_->stop();
    }
    bool isDone() const override { return false; }
    float duration() const override { return std::numeric_limits<float>::infinity(); }
    ActionPtr clone() const override { return std::make_unique<RepeatForever>(body_->clone()); }

  private:
    ActionPtr body_;
};

}  // namespace

namespace act {

ActionPtr sequence(std::vector<ActionPtr> steps) {
    return std::make_unique<Sequence>(withoutNulls(std::move(steps), "sequence"));
}

ActionPtr spawn(std::vector<ActionPtr> parts) {
    return std::make_unique<Spawn>(withoutNulls(std::move(parts), "spawn"));
}

// The result is not null even for a null action: a zero delay takes its place, so a surrounding
// sequence keeps going.
ActionPtr repeat(ActionPtr action, unsigned times) {
    if (!action) {
        log("repeat: no action given");
        return delay(0);
    }
    // kRepeatForever is a marker and not a count, so it has to be caught before a Repeat is built
    // with it.
    if (times == kRepeatForever) return repeatForever(std::move(action));
    return std::make_unique<Repeat>(std::move(action), times);
}

// A null action gives a zero delay here too, which ends, unlike a real endless repeat.
ActionPtr repeatForever(ActionPtr action) {
    if (!action) {
        log("repeatForever: no action given");
        return delay(0);
    }
    return std::make_unique<RepeatForever>(std::move(action));
}

}  // namespace act
}  // namespace engine
