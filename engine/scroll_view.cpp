/*
 * Shows a container node through a clipped window and lets a finger drag it sideways. The scroll
 * offset is simply the container's position, so setContentOffset(), its timed move and dragging
 * all act on the same value. A drag begins inside the view, records its starting point, and
 * computes later positions from that record.
 */
#include "engine/scroll_view.h"

#include <algorithm>

#include "engine/action.h"
#include "engine/renderer.h"

namespace engine {

std::unique_ptr<ScrollView> ScrollView::create(Size viewSize, std::unique_ptr<Node> container) {
    return std::make_unique<ScrollView>(viewSize, std::move(container));
}

ScrollView::ScrollView(Size viewSize, std::unique_ptr<Node> container) {
    setContentSize(viewSize);
    // Guarantees a container, so the other methods use container_ without a null check.
    if (!container) container = std::make_unique<Node>();
    container_ = addChild(std::move(container));

    auto listener = std::make_unique<TouchListener>();
    listener->onTouchesBegan = [this](const std::vector<Touch>& touches) { beginDrag(touches); };
    listener->onTouchesMoved = [this](const std::vector<Touch>& touches) { drag(touches); };
    listener->onTouchesEnded = [this](const std::vector<Touch>&) { dragging_ = false; };
    listener->onTouchesCancelled = [this](const std::vector<Touch>&) { dragging_ = false; };
    dragListener_ = addTouchListener(std::move(listener));
}

void ScrollView::setContentOffset(Vec2 offset, float seconds) {
    // A move still running would otherwise go on overwriting the new offset.
    container_->stopAllActions();
    if (seconds > 0) {
        container_->runAction(act::moveTo(seconds, offset));
    } else {
        container_->setPosition(offset);
    }
}

Vec2 ScrollView::contentOffset() const {
    return container_->position();
}

void ScrollView::setTouchEnabled(bool enabled) {
    touchEnabled_ = enabled;
    dragListener_->setEnabled(enabled);
    // Drops a drag under way, so that enabling touches again does not resume it from old start
    // values.
    if (!enabled) dragging_ = false;
}

void ScrollView::beginDrag(const std::vector<Touch>& touches) {
    if (touches.empty()) return;
    const Vec2 local = convertToNodeSpace(touches.front().location);
    const Size view = contentSize();
    if (!Rect(0, 0, view.width, view.height).contains(local)) return;
    // Halts a timed move before the offset is recorded, so the content stays under the finger.
    container_->stopAllActions();
    dragging_ = true;
    dragStartX_ = local.x;
    offsetAtDragStart_ = container_->position().x;
}

void ScrollView::drag(const std::vector<Touch>& touches) {
    if (!dragging_ || touches.empty()) return;
    // Measured from the start, not from the previous event: offset -50, pressed at 200, now at 170
    // gives -80.
    float x = offsetAtDragStart_ + convertToNodeSpace(touches.front().location).x - dragStartX_;
    // Keep the content covering the view when its width is known; a container without a content
    // size scrolls freely.
    const float contentWidth = container_->contentSize().width * container_->scaleX();
    // A 300 wide view over 500 of content allows -200 to 0; content narrower than the view is held
    // at 0.
    if (contentWidth > 0) x = std::clamp(x, std::min(0.0f, contentSize().width - contentWidth), 0.0f);
    container_->setPosition(x, container_->position().y);
}

void ScrollView::visit(DrawContext& ctx, const Affine& parentTransform, std::uint8_t parentOpacity) {
    if (!isVisible()) return;
    const Size view = contentSize();
    const Affine world = parentTransform * nodeToParentTransform();
    // The world transform serves the clip alone; Node::visit gets the parent's transform. The pop
    // below must match this push.
    ctx.renderer->pushClip(transformRect(Rect(0, 0, view.width, view.height), world));
    Node::visit(ctx, parentTransform, parentOpacity);
    ctx.renderer->popClip();
}

}  // namespace engine
