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

    void runWithScene(std::unique_ptr<Scene> scene);
    void replaceScene(std::unique_ptr<Scene> scene, float fadeSeconds = 0);
    void pushScene(std::unique_ptr<Scene> scene);
    void popScene();
    Scene* runningScene() const;
    std::size_t sceneCount() const { return stack_.size(); }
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
    void draw(struct DrawContext& ctx, const Affine& designToPixels);
    // The scenes that are running now (one, or two during a transition), front-most last.
    void runningScenes(std::vector<Scene*>& out) const;

private:
    struct Transition;
    void applyPending();

    std::vector<std::unique_ptr<Scene>> stack_;
    std::unique_ptr<Transition> transition_;
    double interval_ = 1.0 / 60.0;
    bool animating_ = true;
};

}  // namespace engine
