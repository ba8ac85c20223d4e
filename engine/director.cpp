/*
 * Owns the stack of scenes and carries out the changes asked of it. Requests to replace, push or
 * pop only join pending_; step() moves a fade forward and then applies what waits, so a request
 * made in a scene's callback does not take effect inside that call. The back of stack_ is the
 * running scene, and during a fade the old one lives on in transition_. Departures, arrivals and
 * entries are noted in flags that the matching take call reads and clears.
 */
#include "engine/director.h"

#include <algorithm>
#include <utility>

#include "engine/engine.h"
#include "engine/frame_step.h"
#include "engine/log.h"
#include "engine/node_internal.h"
#include "engine/textured_quad.h"

namespace engine {
// A fade through black: the old scene darkens in the first half, the new one (already running)
// brightens in the second.
struct Director::Transition {
    // Has not had onExit yet; that comes in finishTransition() or clearScenes().
    std::unique_ptr<Scene> outgoing;
    // Above 0 whenever a transition exists, since apply() makes one only for a positive fade. The
    // divisions by it rely on this.
    double seconds = 0;
    double elapsed = 0;
};

// scene is null for a Pop, and only a Replace reads fadeSeconds.
struct Director::Change {
    enum class Kind { Replace, Push, Pop } kind;
    std::unique_ptr<Scene> scene;
    float fadeSeconds = 0;
};

Director::Director() = default;

Director::~Director() {
    clearScenes();
}

void Director::runWithScene(std::unique_ptr<Scene> scene) {
    if (!scene) {
        log("runWithScene: no scene given");
        return;
    }
    // Only the very first scene starts at once. Later calls queue up as a replace without a fade.
    if (!stack_.empty() || transition_ || !pending_.empty()) {
        replaceScene(std::move(scene));
        return;
    }
    stack_.push_back(std::move(scene));
    // The scene is on the stack before onEnter, so runningScene() already returns it there.
    stack_.back()->onEnter();
    sceneEntered_ = true;
}

void Director::replaceScene(std::unique_ptr<Scene> scene, float fadeSeconds) {
    if (!scene) {
        log("replaceScene: no scene given");
        return;
    }
    pending_.push_back({Change::Kind::Replace, std::move(scene), fadeSeconds});
}

void Director::pushScene(std::unique_ptr<Scene> scene) {
    if (!scene) {
        log("pushScene: no scene given");
        return;
    }
    pending_.push_back({Change::Kind::Push, std::move(scene), 0});
}

void Director::popScene() {
    pending_.push_back({Change::Kind::Pop, nullptr, 0});
}

Scene* Director::runningScene() const {
    return stack_.empty() ? nullptr : stack_.back().get();
}

void Director::runningScenes(std::vector<Scene*>& out) const {
    out.clear();
    // The outgoing scene comes first, so out holds two scenes during a fade.
    if (transition_) out.push_back(transition_->outgoing.get());
    if (!stack_.empty()) out.push_back(stack_.back().get());
}

void Director::step(float dt) {
    if (transition_) {
        // Halfway through a fade the new scene takes over the drawing from the old one.
        const double half = transition_->seconds / 2;
        // Taken before dt is added, so the crossing is seen once: in a 1 s fade, going from 0.4 to
        // 0.6 sets the flag and the next step does not.
        const bool firstHalf = transition_->elapsed < half;
        transition_->elapsed += dt;
        if (firstHalf && transition_->elapsed >= half) sceneArrived_ = true;
        // The epsilon lets frame times that add up to just under the full length end the fade in
        // this step. Waiting changes then start in the same step.
        if (transition_->elapsed + kTimeEpsilon >= transition_->seconds) finishTransition();
    }
    applyPending();
}

void Director::finishTransition() {
    // The transition is cleared before onExit runs, so the scene's exit code already sees a
    // director without a fade.
    std::unique_ptr<Scene> outgoing = std::move(transition_->outgoing);
    transition_.reset();
    outgoing->onExit();
    destroyAtFrameEnd(std::move(outgoing));
    sceneDeparted_ = true;
}

bool Director::takeSceneDeparture() {
    return std::exchange(sceneDeparted_, false);
}

bool Director::takeSceneArrival() {
    return std::exchange(sceneArrived_, false);
}

bool Director::takeSceneEntry() {
    return std::exchange(sceneEntered_, false);
}

double Director::fadeProgress() const {
    return transition_ ? transition_->elapsed / transition_->seconds : 1;
}

// In the order asked; a change made by a scene's onEnter joins the end of the queue, and a fade
// holds the rest back until it ends.
void Director::applyPending() {
    while (!pending_.empty() && !transition_) {
        // Taken out of the queue before it runs, because apply() calls onEnter, which may add to
        // pending_.
        Change change = std::move(pending_.front());
        pending_.erase(pending_.begin());
        apply(change);
    }
}

void Director::apply(Change& change) {
    switch (change.kind) {
        // Only the top is exchanged: a stack of A, B replaced with C becomes A, C. With an empty
        // stack there is nothing to fade from, so the new scene just enters.
        case Change::Kind::Replace: {
            std::unique_ptr<Scene> old;
            if (!stack_.empty()) {
                old = std::move(stack_.back());
                stack_.pop_back();
            }
            stack_.push_back(std::move(change.scene));
            if (old && change.fadeSeconds > 0) {
                // Set before onEnter below, so both scenes are live from here on and the loop in
                // applyPending() stops after this change.
                transition_ = std::make_unique<Transition>(Transition{std::move(old), change.fadeSeconds, 0});
            } else if (old) {
                old->onExit();
                destroyAtFrameEnd(std::move(old));
                sceneDeparted_ = true;
            }
            stack_.back()->onEnter();
            sceneArrived_ = sceneEntered_ = true;
            break;
        }
        case Change::Kind::Push:
            // The covered scene exits but stays owned by the stack, so no departure is noted. It
            // enters again when the one above is popped.
            if (!stack_.empty()) stack_.back()->onExit();
            stack_.push_back(std::move(change.scene));
            stack_.back()->onEnter();
            sceneArrived_ = sceneEntered_ = true;
            break;
        case Change::Kind::Pop: {
            if (stack_.size() < 2) {
                log("popScene: no scene below the running one; ignored");
                break;
            }
            std::unique_ptr<Scene> top = std::move(stack_.back());
            stack_.pop_back();
            top->onExit();
            destroyAtFrameEnd(std::move(top));
            sceneDeparted_ = true;
            stack_.back()->onEnter();
            sceneArrived_ = sceneEntered_ = true;
            break;
        }
    }
}

void Director::clearScenes() {
    // Queued scenes go first, without ever having entered. The others are destroyed here and not
    // at the end of the frame.
    pending_.clear();
    if (transition_) {
        if (transition_->outgoing->isRunning()) transition_->outgoing->onExit();
        transition_.reset();
    }
    while (!stack_.empty()) {
        std::unique_ptr<Scene> scene = std::move(stack_.back());
        stack_.pop_back();
        // A scene covered by a push had its onExit then, hence the check.
        if (scene->isRunning()) scene->onExit();
    }
}

void Director::draw(DrawContext& ctx) {
    const Affine identity = Affine::identity();
    if (!transition_) {
        if (Scene* scene = runningScene()) scene->visit(ctx, identity, 255);
        return;
    }
    const double t = transition_->elapsed / transition_->seconds;
    Scene* shown = drawsRunningScene() ? runningScene() : transition_->outgoing.get();
    shown->visit(ctx, identity, 255);
    // Rises to 1 at the middle and falls again, so the swap of scenes happens under full black. At
    // t = 0.25 and t = 0.75 it is 0.5, an alpha of 128.
    const double darkness = t < 0.5 ? t * 2 : (1 - t) * 2;
    Color4 black{0, 0, 0, static_cast<std::uint8_t>(std::clamp(darkness, 0.0, 1.0) * 255 + 0.5)};
    // Without an engine there is no view to ask, so the black covers the content size of the scene
    // on show.
    const Size area = Engine::exists() ? Engine::get().view().visibleSize() : shown->contentSize();
    ctx.renderer->drawQuad(texturedQuad(identity, Rect(0, 0, area.width, area.height), TextureSlot{}, black));
}

}  // namespace engine
