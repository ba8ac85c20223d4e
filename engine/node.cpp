// Node: tree, transform, drawing order, lifecycle, listeners and dumps. Actions and timers are in
// node_actions.cpp and node_timers.cpp.
#include "engine/node.h"

#include <algorithm>
#include <cassert>

#include <nlohmann/json.hpp>

#include "engine/action.h"
#include "engine/engine.h"
#include "engine/events.h"
#include "engine/log.h"
#include "engine/node_internal.h"
#include "engine/texture_cache.h"

namespace engine {
namespace {

// A child that is detached and added again gets a new stamp, so it then draws last among siblings
// of equal z.
std::uint64_t nextArrival = 0;  // insertion stamps, unique across the process

}  // namespace

// Without an engine there is no frame to wait for, so the node dies at once.
void destroyAtFrameEnd(std::unique_ptr<Node> node) {
    if (Engine::exists()) {
        Engine::get().destroyLater(std::move(node));
    } else {
        node.reset();
    }
}

Node::Node() = default;

// Members go in reverse order: listeners, timers and actions first, the children last.
Node::~Node() = default;

// ---- tree -----------------------------------------------------------------------------------------

void Node::attachChild(std::unique_ptr<Node> child, int zOrder) {
    assert(child && "addChild: the child is null");
    assert(!child->parent_ && "addChild: the child already has a parent");
    Node* raw = child.get();
    raw->parent_ = this;
    raw->zOrder_ = zOrder;
    raw->arrival_ = ++nextArrival;
    owned_.push_back(std::move(child));
    childOrder_.push_back(raw);
    drawOrderDirty_ = true;
    // Runs last, when the links and both lists are complete, because onEnter may look at the
    // parent or change the tree. Under a parent that is not running, the child enters later,
    // through the parent's own onEnter.
    if (running_ && !raw->running_) raw->onEnter();
}

std::unique_ptr<Node> Node::detachChild(Node* child) {
    if (!child || child->parent_ != this) return nullptr;
    // The child still has its parent and its place in the lists while it exits.
    if (child->running_) child->onExit();
    // onExit may have changed the tree; look the child up only now.
    const auto owned =
        std::find_if(owned_.begin(), owned_.end(), [&](const auto& p) { return p.get() == child; });
    // Empty-handed when onExit already detached the child: whoever did that holds the ownership
    // now.
    if (owned == owned_.end()) return nullptr;
    std::unique_ptr<Node> detached = std::move(*owned);
    owned_.erase(owned);
    childOrder_.erase(std::find(childOrder_.begin(), childOrder_.end(), child));
    // Erasing keeps the rest sorted, so no new sort is needed. A child added since the last sort
    // is not in this list yet, which remove accepts.
    drawOrder_.erase(std::remove(drawOrder_.begin(), drawOrder_.end(), child), drawOrder_.end());
    child->parent_ = nullptr;
    return detached;
}

void Node::removeFromParent() {
    if (parent_) parent_->removeChild(this);
}

void Node::removeChild(Node* child) {
    if (!child || child->parent_ != this) {
        log("removeChild: the node is not a child of this node");
        return;
    }
    destroyAtFrameEnd(detachChild(child));
}

// Asks for the last child afresh each round instead of iterating, since onExit may change the
// list; children added meanwhile are removed too.
void Node::removeAllChildren() {
    while (!childOrder_.empty()) destroyAtFrameEnd(detachChild(childOrder_.back()));
}

Node* Node::childByTag(int tag) const {
    for (Node* child : childOrder_) {
        if (child->tag_ == tag) return child;
    }
    return nullptr;
}

Node* Node::childByName(std::string_view name) const {
    for (Node* child : childOrder_) {
        if (child->name_ == name) return child;
    }
    return nullptr;
}

Node* Node::findByName(std::string_view name) {
    if (name_ == name) return this;
    for (Node* child : childOrder_) {
        if (Node* found = child->findByName(name)) return found;
    }
    return nullptr;
}

void Node::setLocalZOrder(int z) {
    zOrder_ = z;
    // Only marks the parent: the new order takes effect when its children are next sorted, and
    // children() keeps insertion order.
    if (parent_) parent_->drawOrderDirty_ = true;
}

// ---- transform --------------------------------------------------------------------------------------

Affine Node::nodeToParentTransform() const {
    const Vec2 anchorPoints{anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
    // Normally the position is where the anchor sits; layers and scenes put their corner there
    // and still turn about the anchor.
    const Vec2 placed = ignoreAnchorForPosition_ ? position_ + anchorPoints : position_;
    // The right-hand factor applies first: the node is scaled along its own axes, then rotated.
    const Affine turned = Affine::rotation(rotation_) * Affine::scale(scaleX_, scaleY_);
    Affine t = turned;
    // Shifts the result so that the anchor lands on `placed`. A 100x50 node with anchor (0.5,
    // 0.5), scale 2, no rotation and position (200, 100) has its anchor at (50, 25); the
    // translation is (200 - 100, 100 - 50) = (100, 50). With ignoreAnchorForPosition_ set,
    // `placed` is (250, 125) and the translation (150, 75).
    t.tx = placed.x - (turned.a * anchorPoints.x + turned.c * anchorPoints.y);
    t.ty = placed.y - (turned.b * anchorPoints.x + turned.d * anchorPoints.y);
    return t;
}

Affine Node::nodeToWorldTransform() const {
    Affine t = nodeToParentTransform();
    // Each ancestor goes on the left, so the nearest one applies first. Nothing is cached: a moved
    // ancestor counts from the next call.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform() * t;
    return t;
}

Vec2 Node::convertToNodeSpace(Vec2 world) const {
    return nodeToWorldTransform().inverse().apply(world);
}

Vec2 Node::convertToWorldSpace(Vec2 local) const {
    return nodeToWorldTransform().apply(local);
}

Rect Node::boundingBox() const {
    return transformRect(Rect(0, 0, contentSize_.width, contentSize_.height), nodeToParentTransform());
}

// ---- drawing ----------------------------------------------------------------------------------------

void Node::sortChildrenIfNeeded() {
    if (!drawOrderDirty_) return;
    // Starts again from childOrder_, which brings in children added since the last sort. Children
    // with z 1, 0, 1 come out as second, first, third.
    drawOrder_.assign(childOrder_.begin(), childOrder_.end());
    // Arrival stamps are unique, so the order is total and std::sort (which needs no buffer) is enough.
    std::sort(drawOrder_.begin(), drawOrder_.end(), [](const Node* x, const Node* y) {
        return x->zOrder_ != y->zOrder_ ? x->zOrder_ < y->zOrder_ : x->arrival_ < y->arrival_;
    });
    drawOrderDirty_ = false;
}

// A subtree squashed to nothing (a panel kept at scale 0 until it opens) or fully transparent shows
// no pixel, so it is not drawn: its images are not even loaded until it shows.
std::uint8_t Node::displayedOpacity(std::uint8_t parentOpacity) const {
    if (!visible_ || scaleX_ == 0 || scaleY_ == 0) return 0;
    // The product is computed as int, so it cannot overflow, and the division rounds down: 128
    // under 128 gives 64, while 1 under 254 gives 0 and counts as not drawn.
    return static_cast<std::uint8_t>(opacity_ * parentOpacity / 255);
}

// Sorting puts the children with negative z at the front of the list, so one index serves both
// loops: those draw beneath this node, the others on top of it. A displayed opacity of 0 ends the
// walk for the whole subtree.
void Node::visit(DrawContext& ctx, const Affine& parentTransform, std::uint8_t parentOpacity) {
    const std::uint8_t displayed = displayedOpacity(parentOpacity);
    if (displayed == 0) return;
    const Affine world = parentTransform * nodeToParentTransform();
    sortChildrenIfNeeded();
    std::size_t i = 0;
    for (; i < drawOrder_.size() && drawOrder_[i]->zOrder_ < 0; ++i)
        drawOrder_[i]->visit(ctx, world, displayed);
    draw(ctx, world, displayed);
    for (; i < drawOrder_.size(); ++i) drawOrder_[i]->visit(ctx, world, displayed);
}

// Repeats visit()'s tests and order without drawing, so a change to one belongs in the other as
// well. It is not virtual: a node that overrides visit() is still walked in this way.
void Node::forEachToDraw(const std::function<void(Node&)>& each, std::uint8_t parentOpacity) {
    const std::uint8_t displayed = displayedOpacity(parentOpacity);
    if (displayed == 0) return;
    sortChildrenIfNeeded();
    std::size_t i = 0;
    for (; i < drawOrder_.size() && drawOrder_[i]->zOrder_ < 0; ++i) drawOrder_[i]->forEachToDraw(each, displayed);
    each(*this);
    for (; i < drawOrder_.size(); ++i) drawOrder_[i]->forEachToDraw(each, displayed);
}

void Node::collectImagesToDraw(std::vector<const Texture*>& out) {
    forEachToDraw([&](Node& node) {
        // An image used by several nodes is appended once for each of them.
        if (const TextureHold* hold = node.heldImage(); hold && hold->get()) out.push_back(hold->get());
    });
}

void Node::collectInDrawOrder(std::vector<Node*>& out) {
    // No opacity test here, so callers that care about visibility check it themselves.
    sortChildrenIfNeeded();
    std::size_t i = 0;
    for (; i < drawOrder_.size() && drawOrder_[i]->zOrder_ < 0; ++i) drawOrder_[i]->collectInDrawOrder(out);
    out.push_back(this);
    for (; i < drawOrder_.size(); ++i) drawOrder_[i]->collectInDrawOrder(out);
}

// ---- input ------------------------------------------------------------------------------------------

TouchListener* Node::addTouchListener(std::unique_ptr<TouchListener> listener) {
    assert(listener && "addTouchListener: the listener is null");
    touchListeners_.push_back(std::move(listener));
    // The listener is boxed, so this pointer stays valid when the vector grows.
    return touchListeners_.back().get();
}

KeyListener* Node::addKeyListener(std::unique_ptr<KeyListener> listener) {
    assert(listener && "addKeyListener: the listener is null");
    keyListeners_.push_back(std::move(listener));
    return keyListeners_.back().get();
}

// ---- lifecycle --------------------------------------------------------------------------------------

// By index: a child's onEnter may add children (they enter as they are added) or remove them.
void Node::onEnter() {
    // Set before the loop so that a child added by another child's onEnter enters inside
    // attachChild; the check below then keeps it from entering twice. Overrides must call this
    // method, as nothing else sets running_.
    running_ = true;
    for (std::size_t i = 0; i < childOrder_.size(); ++i) {
        if (!childOrder_[i]->running_) childOrder_[i]->onEnter();
    }
}

void Node::onExit() {
    // Cleared first, so a child added during the exit does not enter.
    running_ = false;
    for (std::size_t i = 0; i < childOrder_.size(); ++i) {
        if (childOrder_[i]->running_) childOrder_[i]->onExit();
    }
}

// ---- automation -------------------------------------------------------------------------------------

void Node::dumpState(nlohmann::json&) const {}

nlohmann::json describeNode(const Node* node) {
    // Becomes a JSON null, so a dump can describe an absent node without a check by the caller.
    if (!node) return nullptr;
    nlohmann::json out = nlohmann::json::object();
    const std::string_view image = node->imageName();
    out["image"] = image.empty() ? nlohmann::json(nullptr) : nlohmann::json(std::string(image));
    out["visible"] = node->isVisible();
    // The node's own opacity, without its parents' share.
    out["opacity"] = node->opacity();
    out["tag"] = node->tag();
    // A braced pair of numbers becomes a JSON array, [x, y].
    out["position"] = {node->position().x, node->position().y};
    out["scale"] = {node->scaleX(), node->scaleY()};
    out["rotation"] = node->rotation();
    return out;
}

}  // namespace engine
