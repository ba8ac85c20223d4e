/*
 * Drives the engine with raw touches and key events in screen pixels and checks what the listeners
 * on scene nodes receive. Touches must arrive converted to design points, and touches and keys
 * alike must go to the front-most node first. Listeners note their name in a shared list, so one
 * comparison checks both who heard an event and in which order. Disabled listeners, removed nodes
 * and covered scenes must stay out of that list.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/events.h"
#include "tests/engine/engine_fixture.h"

namespace engine::test {
namespace {

// A 2:1 phone of 2160 x 1080 pixels showing the 1136 x 640 design with a fixed height.
class Input : public EngineTest {
  protected:
    // The fixed height gives 1080 / 640 = 1.6875 pixels a point, so the view is 2160 / 1.6875 =
    // 1280 points wide, not 1136. The expected coordinates below follow from this scale.
    Input() : EngineTest({2160, 1080}) {
        engine->view().setDesignResolution({1136, 640}, ResolutionPolicy::FixedHeight);
    }

    // A listener on `node` that records every began event under `name`.
    TouchListener* listen(Node* node, const std::string& name) {
        // The node takes the listener over; the returned pointer is for switching it on and off
        // and must not be used once the node is gone. The name is captured by value because the
        // handler outlives this call.
        auto listener = std::make_unique<TouchListener>();
        listener->onTouchesBegan = [this, name](const std::vector<Touch>& touches) {
            heard.push_back(name);
            // Overwritten by each listener that hears the event, so with several listeners it
            // holds what the last one received.
            lastTouches = touches;
        };
        return node->addTouchListener(std::move(listener));
    }
    // Adds an empty node at order z; the parent owns it and the caller gets a plain pointer.
    Node* namedChild(Node* parent, int z) { return parent->addChild(std::make_unique<Node>(), z); }

    RawTouch pixel(int id, float x, float y) { return RawTouch{id, {x, y}}; }

    std::vector<std::string> heard;
    std::vector<Touch> lastTouches;
};

TEST_F(Input, TouchesArriveInDesignPointsWithEveryTouchOfTheEvent) {
    listen(scene, "scene");
    // Pixels count down from the top and points count up from the bottom: pixel (1080, 540) is
    // point (640, 320), and (0, 1080), the bottom left corner, is point (0, 0).
    engine->touchesBegan({pixel(1, 1080, 540), pixel(2, 0, 1080)});
    ASSERT_EQ(lastTouches.size(), 2u);
    EXPECT_EQ(lastTouches[0].id, 1);
    EXPECT_NEAR(lastTouches[0].location.x, 640, 1e-3);
    EXPECT_NEAR(lastTouches[0].location.y, 320, 1e-3);
    EXPECT_NEAR(lastTouches[1].location.x, 0, 1e-3);
    EXPECT_NEAR(lastTouches[1].location.y, 0, 1e-3);
    // A touch that has just begun has no earlier place, so both locations are equal.
    EXPECT_EQ(lastTouches[0].previousLocation, lastTouches[0].location);
}

TEST_F(Input, MovesCarryThePreviousLocation) {
    std::vector<Touch> moved, ended;
    auto listener = std::make_unique<TouchListener>();
    listener->onTouchesMoved = [&](const std::vector<Touch>& t) { moved = t; };
    listener->onTouchesEnded = [&](const std::vector<Touch>& t) { ended = t; };
    scene->addTouchListener(std::move(listener));
    engine->touchesBegan({pixel(3, 0, 540)});
    engine->touchesMoved({pixel(3, 270, 540)});
    engine->touchesMoved({pixel(3, 540, 540)});
    ASSERT_EQ(moved.size(), 1u);
    // 270 pixels are 160 points and 540 pixels are 320. After the second move the previous
    // location must be that of the first move, not that of the beginning.
    EXPECT_NEAR(moved[0].previousLocation.x, 160, 1e-3);
    EXPECT_NEAR(moved[0].location.x, 320, 1e-3);
    engine->touchesEnded({pixel(3, 540, 540)});
    ASSERT_EQ(ended.size(), 1u);
    // The end comes at the pixel of the last move, so its previous location is 320 as well.
    EXPECT_NEAR(ended[0].previousLocation.x, 320, 1e-3);
}

TEST_F(Input, FrontMostNodesHearFirstAndEveryoneHears) {
    Node* back = namedChild(scene, -1);  // drawn before the scene itself
    Node* middle = namedChild(scene, 0);
    Node* front = namedChild(scene, 5);
    Node* overMiddle = namedChild(middle, 0);
    listen(back, "back");
    listen(scene, "scene");
    listen(middle, "middle");
    listen(front, "front");
    listen(overMiddle, "overMiddle");
    engine->touchesBegan({pixel(1, 10, 10)});
    // The exact reverse of drawing order. The scene draws its child of order -1, then itself, then
    // middle with its own child over it, then front.
    EXPECT_EQ(heard, (std::vector<std::string>{"front", "overMiddle", "middle", "scene", "back"}));
}

TEST_F(Input, DisabledListenersAndLeftNodesHearNothing) {
    Node* first = namedChild(scene, 2);
    Node* second = namedChild(scene, 1);
    Node* third = namedChild(scene, 0);
    listen(first, "first");
    // This pointer is kept because the test switches the listener off and later on again.
    TouchListener* secondListener = listen(second, "second");
    listen(third, "third");
    // The front-most handler switches the second off and takes the third away in the same event.
    auto control = std::make_unique<TouchListener>();
    bool acted = false;
    control->onTouchesBegan = [&](const std::vector<Touch>&) {
        // Acts on the first event alone. On the second event it would otherwise switch the second
        // listener off again before its turn, and use a node that has already been removed.
        if (std::exchange(acted, true)) return;
        secondListener->setEnabled(false);
        third->removeFromParent();
    };
    first->addTouchListener(std::move(control));
    engine->touchesBegan({pixel(1, 10, 10)});
    EXPECT_EQ(heard, std::vector<std::string>{"first"});
    // The second hears again once it is enabled, while the third stays away because it was
    // removed, not disabled.
    secondListener->setEnabled(true);
    heard.clear();
    engine->touchesBegan({pixel(1, 10, 10)});
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"}));
}

TEST_F(Input, ACoveredSceneHearsNothing) {
    listen(scene, "below");
    auto top = Scene::create();
    // The listener has to go on before the scene is moved to the director, which leaves top empty.
    listen(top.get(), "top");
    engine->director().pushScene(std::move(top));
    // Runs a frame between the push and the touch, so the new scene is in place when the event
    // arrives.
    frames(1);
    engine->touchesBegan({pixel(1, 10, 10)});
    EXPECT_EQ(heard, std::vector<std::string>{"top"});
}

TEST_F(Input, TheBackKeyReachesEnabledKeyListenersOnRelease) {
    std::vector<std::string> keys;
    auto add = [&](Node* node, const std::string& name) {
        auto listener = std::make_unique<KeyListener>();
        // Both handlers are set, so a release wrongly delivered as a press would add an entry and
        // fail the comparison.
        listener->onKeyPressed = [&keys, name](KeyCode) { keys.push_back(name + " pressed"); };
        listener->onKeyReleased = [&keys, name](KeyCode k) {
            keys.push_back(name + (k == KeyCode::Back ? " back" : " other"));
        };
        return node->addKeyListener(std::move(listener));
    };
    add(scene, "scene");
    add(namedChild(scene, 1), "panel");
    add(namedChild(scene, 0), "off")->setEnabled(false);
    // The order follows the same rule as for touches: the panel at order 1 comes before the scene,
    // and the disabled listener is left out.
    engine->keyReleased(KeyCode::Back);
    EXPECT_EQ(keys, (std::vector<std::string>{"panel back", "scene back"}));
}

// A screen's own methods, by name: the kinds it has are wired, the others stay empty.
struct DragOnlyScreen {
    std::vector<std::string> heard;
    void onTouchesMoved(const std::vector<Touch>&) { heard.push_back("moved"); }
    void onTouchesEnded(const std::vector<Touch>&) { heard.push_back("ended"); }
    void onKeyReleased(KeyCode) { heard.push_back("released"); }
};

TEST_F(Input, ListenersCallingAScreensMethodsWireTheKindsItHas) {
    // The listeners keep calling this local through its address, so no event may be sent after the
    // test body ends.
    DragOnlyScreen target;
    scene->addTouchListener(touchListenerCalling(&target));
    scene->addKeyListener(keyListenerCalling(&target));
    // The screen has no method for this kind, so the event must pass without a call and the list
    // starts with "moved".
    engine->touchesBegan({pixel(1, 10, 10)});
    engine->touchesMoved({pixel(1, 20, 10)});
    engine->touchesEnded({pixel(1, 20, 10)});
    engine->keyReleased(KeyCode::Back);
    EXPECT_EQ(target.heard, (std::vector<std::string>{"moved", "ended", "released"}));
}

}  // namespace
}  // namespace engine::test
