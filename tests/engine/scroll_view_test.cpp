/*
 * Exercises a ScrollView one page wide over content four pages wide: jumps, timed scrolls,
 * clipping, dragging and switching touch off. The offset is the container's position, so later
 * pages show at negative x, down to -300. Time passes only where a test steps the container's
 * actions, and touches go straight to the view's listener without the engine delivering them.
 */
#include "engine/scroll_view.h"

#include <gtest/gtest.h>

#include "engine/events.h"
#include "engine/sprite.h"
#include "tests/engine/media_fixture.h"

namespace engine::test {
namespace {

constexpr float kPage = 100;

// The scoring board's layout: four pages side by side in a view one page wide.
class ScrollViews : public MediaTest {
  protected:
    ScrollViews() {
        // The files must exist before the sprites are created, because a sprite takes its size
        // from its image.
        for (int i = 1; i <= 4; ++i)
            writeImage("page_" + std::to_string(i) + ".png", static_cast<int>(kPage), 60);
        auto content = std::make_unique<Node>();
        content->setContentSize({4 * kPage, 60});
        for (int i = 1; i <= 4; ++i) {
            auto page = Sprite::create("page_" + std::to_string(i) + ".png");
            // Sprites are anchored at their middle, so page 1 is centred at x 50 and page 4 at
            // 350, filling 0 to 400 without gaps.
            page->setPosition((static_cast<float>(i) - 0.5f) * kPage, 30);
            content->addChild(std::move(page));
        }
        view = ScrollView::create({kPage, 60}, std::move(content));
    }

    static std::vector<Touch> at(float x, float y) { return {Touch{0, {x, y}, {x, y}}}; }
    TouchListener& listener() { return *view->touchListeners().front(); }

    std::unique_ptr<ScrollView> view;
};

TEST_F(ScrollViews, OffsetIsTheContainersPositionAndCanJump) {
    EXPECT_EQ(view->contentOffset(), Vec2(0, 0));
    view->setContentOffset({-kPage, 0});
    EXPECT_EQ(view->contentOffset(), Vec2(-kPage, 0));
    EXPECT_EQ(view->container()->position(), Vec2(-kPage, 0));
}

TEST_F(ScrollViews, AnimatedOffsetArrivesAfterItsTime) {
    view->setContentOffset({-2 * kPage, 0}, 0.25f);
    EXPECT_EQ(view->contentOffset(), Vec2(0, 0));
    view->container()->stepActions(0.125f);
    EXPECT_NEAR(view->contentOffset().x, -kPage, 0.01);
    // Two steps of 0.125 add up to 0.25 exactly, so the end is compared exactly while the halfway
    // point allows a tolerance.
    view->container()->stepActions(0.125f);
    EXPECT_EQ(view->contentOffset(), Vec2(-2 * kPage, 0));

    // A new target replaces a scroll still under way.
    view->setContentOffset({-kPage - 1, 0}, 0.25f);
    view->container()->stepActions(0.1f);
    view->setContentOffset({0, 0});
    // The interrupted scroll had 0.15 s left, so if it were still running this step would carry
    // the offset to -101.
    view->container()->stepActions(0.3f);
    EXPECT_EQ(view->contentOffset(), Vec2(0, 0));
}

TEST_F(ScrollViews, ChildrenAreDrawnInsideTheViewsClip) {
    view->setPosition(200, 100);
    auto ctx = context();
    view->visit(ctx, Affine::scale(2, 2), 255);

    ASSERT_EQ(renderer->clips.size(), 1u);
    EXPECT_EQ(renderer->clips[0], Rect(400, 200, 2 * kPage, 120)) << "the view's rectangle in world points";
    // A push, four quads and a pop: the pages outside the clip are submitted too.
    ASSERT_EQ(renderer->events.size(), 6u);
    EXPECT_EQ(renderer->events.front(), "push");
    EXPECT_EQ(renderer->events.back(), "pop");
    EXPECT_EQ(std::count(renderer->events.begin(), renderer->events.end(), "quad"), 4);

    renderer->events.clear();
    view->setVisible(false);
    view->visit(ctx, Affine::identity(), 255);
    EXPECT_TRUE(renderer->events.empty());
}

TEST_F(ScrollViews, DraggingMovesTheContentWithinItsEnds) {
    view->setPosition(50, 0);
    listener().onTouchesBegan(at(120, 30));
    listener().onTouchesMoved(at(90, 30));
    EXPECT_EQ(view->contentOffset().x, -30);
    // From 120 to -500 would shift the content by -620; it stops at the view's width minus the
    // content's, 100 - 400 = -300.
    listener().onTouchesMoved(at(-500, 30));
    EXPECT_EQ(view->contentOffset().x, -3 * kPage) << "the last page stays in view";
    listener().onTouchesMoved(at(900, 30));
    EXPECT_EQ(view->contentOffset().x, 0);
    listener().onTouchesEnded(at(900, 30));
    // A drag still alive would pull the content left from here, so an offset of 0 shows that it
    // ended.
    listener().onTouchesMoved(at(100, 30));
    EXPECT_EQ(view->contentOffset().x, 0) << "no drag after the touch ends";

    // A touch outside the view does not drag it.
    listener().onTouchesBegan(at(10, 30));
    // The view covers x 50 to 150. The move goes left because a move right would be stopped at 0
    // anyway and prove nothing.
    listener().onTouchesMoved(at(0, 30));
    EXPECT_EQ(view->contentOffset().x, 0);
}

TEST_F(ScrollViews, TouchCanBeSwitchedOff) {
    EXPECT_TRUE(view->isTouchEnabled());
    view->setTouchEnabled(false);
    EXPECT_FALSE(view->isTouchEnabled());
    EXPECT_FALSE(listener().isEnabled()) << "the engine no longer delivers touches to it";
    view->setTouchEnabled(true);
    EXPECT_TRUE(listener().isEnabled());
}

}  // namespace
}  // namespace engine::test
