// A steady frame must not touch the heap. This binary counts every operator new while a window is
// open; the window covers only frames of a scene that has warmed up.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/action.h"
#include "engine/scene.h"
#include "tests/engine/engine_fixture.h"

namespace {

// Atomic because any thread may allocate. Relaxed order is enough, since only the number matters
// and no other data is published through it.
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

void* allocate(std::size_t size) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    // operator new must return a non-null pointer even for size 0, where malloc may return null,
    // so at least one byte is requested.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
// Memory now comes from malloc, so the matching deletes are replaced too, including the sized
// forms the compiler may choose.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace engine::test {
namespace {

class FrameAllocations : public EngineTest {
  protected:
    // Opens the counting window around the frames alone, so the test's own setup and checks stay
    // out of the total.
    long allocationsOver(int frameCount) {
        allocations = 0;
        counting = true;
        frames(frameCount);
        counting = false;
        return allocations.load();
    }
};

TEST_F(FrameAllocations, ASteadyFrameAllocatesNothing) {
    for (int i = 0; i < 50; ++i) {
        Node* node =
            scene->addChild(i % 5 == 0 ? std::unique_ptr<Node>(ColorLayer::create({0, 0, 0, 170}, {40, 40}))
                                       : std::make_unique<Node>(),
                            i % 3);
        node->setContentSize({40, 40});
        // One round lasts 1.35 s, 81 frames. The 120 warm-up frames therefore include a complete
        // round and its restart, and the 600 measured frames cover more than seven rounds.
        node->runAction(act::repeatForever(act::sequence(act::moveBy(0.3f, {5, 0}), act::scaleTo(0.2f, 1.2f),
                                                         act::rotateBy(0.25f, 90), act::fadeTo(0.1f, 200),
                                                         act::moveBy(0.3f, {-5, 0}), act::scaleTo(0.2f, 1))));
        node->schedule("tick", 0.1f, [](float) {});
        node->scheduleUpdate();
    }
    frames(120);  // warm-up: every vector has grown to its size
    EXPECT_EQ(allocationsOver(600), 0);
}

// Guards the test above: a count of zero means something only if the replaced operators are really
// in use.
TEST_F(FrameAllocations, TheCounterSeesAllocations) {
    allocations = 0;
    counting = true;
    scene->addChild(std::make_unique<Node>());
    counting = false;
    EXPECT_GT(allocations.load(), 0);
}

}  // namespace
}  // namespace engine::test
