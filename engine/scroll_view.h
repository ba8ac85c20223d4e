// A clipped view onto a larger container node that scrolls horizontally. The content offset is the
// container's position; it can jump or animate. Dragging by touch can be switched off.
// The clip is the view's rectangle in world space, as an axis-aligned box (exact unless rotated).
// The container's actions belong to the scroll view: a new offset stops the ones running.
#pragma once

#include <memory>
#include <vector>

#include "engine/events.h"
#include "engine/node.h"

namespace engine {

class ScrollView : public Node {
  public:
    // `viewSize` points; the container is owned by the scroll view.
    static std::unique_ptr<ScrollView> create(Size viewSize, std::unique_ptr<Node> container);
    ScrollView(Size viewSize, std::unique_ptr<Node> container);

    Node* container() const { return container_; }
    // Moves the container to `offset`, over `seconds` when above 0.
    void setContentOffset(Vec2 offset, float seconds = 0);
    Vec2 contentOffset() const;
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }

    void visit(DrawContext& ctx, const Affine& parentTransform, std::uint8_t parentOpacity) override;
    std::string_view typeName() const override { return "ScrollView"; }

  private:
    void beginDrag(const std::vector<Touch>& touches);
    void drag(const std::vector<Touch>& touches);

    Node* container_ = nullptr;
    TouchListener* dragListener_ = nullptr;
    bool touchEnabled_ = true;
    bool dragging_ = false;
    float dragStartX_ = 0;
    float offsetAtDragStart_ = 0;
};

}  // namespace engine
