// Shared by the tests of the engine core: an engine with the test services and one running scene,
// a way to advance frame time, and a node that reports when it is destroyed.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <memory>

#include "engine/engine.h"
#include "engine/node.h"
#include "engine/scene.h"

namespace engine::test {

inline constexpr float kSixtieth = 1.0f / 60.0f;

class EngineTest : public ::testing::Test {
  protected:
    explicit EngineTest(Size framePixels = {1136, 640}, std::unique_ptr<Renderer> renderer = nullptr) {
        Services services;
        services.framePixels = framePixels;
        services.renderer = std::move(renderer);
        engine = std::make_unique<Engine>(std::move(services));
        auto first = Scene::create();
        scene = first.get();
        engine->director().runWithScene(std::move(first));
    }

    void frames(int count, float dt = kSixtieth) {
        for (int i = 0; i < count; ++i) engine->frame(dt);
    }

    template <class T = Node>
    T* add(Node* parent, std::unique_ptr<T> node, int z = 0) {
        return parent->addChild(std::move(node), z);
    }
    Node* addNode(Node* parent = nullptr) { return add(parent ? parent : scene, std::make_unique<Node>()); }

    // A flag for a TrackedNode or TrackedScene in this engine. It outlives the engine: the teardown
    // destroys what a test leaves in its scenes after the test's own locals are gone (a local flag
    // written then corrupts the stack; on arm64 it overwrote a return address).
    bool& destroyedFlag() { return flags_.emplace_back(false); }

  private:
    std::deque<bool> flags_;  // before `engine`, so destroyed after it

  protected:
    std::unique_ptr<Engine> engine;
    Scene* scene = nullptr;
};

// Sets `*destroyed` when it goes.
class TrackedNode : public Node {
  public:
    explicit TrackedNode(bool* destroyed) : destroyed_(destroyed) {}
    ~TrackedNode() override { *destroyed_ = true; }

  private:
    bool* destroyed_;
};

class TrackedScene : public Scene {
  public:
    explicit TrackedScene(bool* destroyed) : destroyed_(destroyed) {}
    ~TrackedScene() override { *destroyed_ = true; }

  private:
    bool* destroyed_;
};

}  // namespace engine::test
