// The director: which scene runs, the scene stack, transitions and the frame loop switch.
// Replacing with a fade takes `seconds`: the old scene fades to black in the first half, the new one
// fades in from black in the second. The new scene starts running (timers, actions) when the
// transition begins and the old one stops when it ends; touches are ignored during a transition.
// A pushed scene covers the one below, which stops running (pauses) until it is popped.
#pragma once

#include <memory>
#include <vector>

#include "engine/scene.h"

namespace engine {

class Director {
public:
    Director();
    ~Director();

    // The first scene starts running at once. Later changes (replace, push, pop, or a second
    // runWithScene, which replaces) are queued and made at the end of the frame's stepping, in the
    // order asked, so callbacks can ask for them safely; changes asked during a fade wait for its end.
    void runWithScene(std::unique_ptr<Scene> scene);
    void replaceScene(std::unique_ptr<Scene> scene, float fadeSeconds = 0);
    void pushScene(std::unique_ptr<Scene> scene);
    void popScene();  // ignored (with a log line) when only one scene is left
    // Ends (onExit) and destroys every scene now, queued ones too; the engine calls it as it closes.
    void clearScenes();
    Scene* runningScene() const;
    std::size_t sceneCount() const { return stack_.size(); }
    // The scene stack from the bottom (0) to the running scene (sceneCount() - 1); null past the end.
    Scene* sceneAt(std::size_t index) const { return index < stack_.size() ? stack_[index].get() : nullptr; }
    bool inTransition() const { return transition_ != nullptr; }

    // Seconds between frames the host should aim for (1/60 by default).
    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double animationInterval() const { return interval_; }
    // The frame loop: while stopped, frames step and draw nothing.
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }

    // Called by the engine once per frame.
    void step(float dt);
    void draw(struct DrawContext& ctx);
    // The scenes that are running now (one, or two during a transition), front-most last.
    void runningScenes(std::vector<Scene*>& out) const;
    // True once after a frame in which a scene left for good (replaced, popped, or faded out): then
    // what only it used may be freed, after the frame's deferred destruction. Pushing leaves the
    // scene below as it is.
    bool takeSceneDeparture();
    // True once after a frame's stepping in which another scene became the one drawn (replaced,
    // pushed or popped to, or a fade reaching its middle).
    bool takeSceneArrival();
    // True once after a frame's stepping in which a scene became the running one (the first, or one
    // replaced, pushed or popped to), before anything of it is drawn; a fade is still to run.
    bool takeSceneEntry();
    // False during a fade's first half, while the old scene is the one drawn.
    bool drawsRunningScene() const { return fadeProgress() >= 0.5; }
    // How far the fade has run, from 0 to 1; 1 when no fade runs.
    double fadeProgress() const;

private:
    struct Transition;
    struct Change;
    void applyPending();
    void apply(Change& change);
    void finishTransition();

    std::vector<std::unique_ptr<Scene>> stack_;  // the running scene last
    std::unique_ptr<Transition> transition_;
    std::vector<Change> pending_;
    bool sceneDeparted_ = false;
    bool sceneArrived_ = false;
    bool sceneEntered_ = false;
    double interval_ = 1.0 / 60.0;
    bool animating_ = true;
};

}  // namespace engine
