// The scene-graph node: transform, tree, z-order, tags, opacity, actions, timers and input listeners.
//
// Ownership: a parent owns its children; everything else keeps plain pointers. A removed node is
// detached at once (no longer drawn, hit or stepped) and destroyed at the end of the frame, so a
// pointer held by a callback that runs later in the same frame stays valid.
//
// Placement: a child's position is measured from its parent's bottom-left corner, whatever the
// parent's anchor. Sprites and labels default to anchor (0.5, 0.5); plain nodes to (0, 0).
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/geometry.h"

namespace engine {

class Action;
class Renderer;
class TextureHold;
struct Texture;
class TouchListener;
class KeyListener;
struct DrawContext;

using ActionPtr = std::unique_ptr<Action>;

inline constexpr unsigned kRepeatForever = std::numeric_limits<unsigned>::max();
inline constexpr int kNoTag = -1;

class Node {
public:
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // ---- tree -------------------------------------------------------------------------------
    // Takes ownership; returns the child for the caller's plain pointer.
    template <class T>
    T* addChild(std::unique_ptr<T> child, int zOrder = 0) {
        T* raw = child.get();
        attachChild(std::unique_ptr<Node>(std::move(child)), zOrder);
        return raw;
    }
    // Detaches now, destroys at the end of the frame. Safe inside the node's own callbacks.
    void removeFromParent();
    void removeChild(Node* child);
    void removeAllChildren();
    Node* parent() const { return parent_; }
    const std::vector<Node*>& children() const { return childOrder_; }  // insertion order
    Node* childByTag(int tag) const;                                     // first match, direct children
    Node* childByName(std::string_view name) const;                      // first match, direct children
    // Depth-first search of the whole subtree (this node included) for a node with this name.
    Node* findByName(std::string_view name);

    // ---- transform -----------------------------------------------------------------------------
    void setPosition(Vec2 p) { position_ = p; }
    void setPosition(float x, float y) { position_ = {x, y}; }
    Vec2 position() const { return position_; }
    void setAnchorPoint(Vec2 a) { anchor_ = a; }  // fraction of the content size
    Vec2 anchorPoint() const { return anchor_; }
    void setContentSize(Size s) { contentSize_ = s; }
    Size contentSize() const { return contentSize_; }
    void setScale(float s) { scaleX_ = scaleY_ = s; }
    void setScaleX(float s) { scaleX_ = s; }
    void setScaleY(float s) { scaleY_ = s; }
    float scale() const { return scaleX_; }  // meaningful when x and y are equal
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    void setRotation(float degreesClockwise) { rotation_ = degreesClockwise; }
    float rotation() const { return rotation_; }
    // When set, the position places the bottom-left corner and the node still scales and rotates
    // about its anchor (how layers and scenes behave).
    void setIgnoreAnchorForPosition(bool ignore) { ignoreAnchorForPosition_ = ignore; }
    bool ignoresAnchorForPosition() const { return ignoreAnchorForPosition_; }

    Affine nodeToParentTransform() const;
    Affine nodeToWorldTransform() const;
    Vec2 convertToNodeSpace(Vec2 world) const;
    Vec2 convertToWorldSpace(Vec2 local) const;
    // The content rectangle through this node's own transform, axis-aligned, in the parent's space.
    Rect boundingBox() const;

    // ---- appearance -------------------------------------------------------------------------
    void setOpacity(std::uint8_t o) { opacity_ = o; }  // 0-255; cascades to children when drawn
    std::uint8_t opacity() const { return opacity_; }
    void setColor(Color3 c) { color_ = c; }  // tint, multiplies the image
    Color3 color() const { return color_; }
    void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }
    void setTag(int t) { tag_ = t; }
    int tag() const { return tag_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& name() const { return name_; }
    void setLocalZOrder(int z);
    int localZOrder() const { return zOrder_; }

    // ---- actions ------------------------------------------------------------------------------
    // Starts at once (start values are taken now); owned by this node until it ends or is stopped.
    // Returns a handle that is valid until then. Its first step is in the next frame, also when it
    // is run from a callback during a frame.
    Action* runAction(ActionPtr action);
    void stopAllActions();
    void stopAction(Action* action);
    std::size_t runningActionCount() const;

    // ---- timers (one concept: named callbacks stepped by frame time, seconds) ------------------
    // Time counts from the next frame, also when scheduled from a callback during a frame.
    // Runs `fn` once after `delay`. Scheduling the same key again replaces the pending call.
    void scheduleOnce(std::string key, float delay, std::function<void()> fn);
    // Runs `fn(secondsSinceLastCall)` every `interval` (0 = every frame); the first call comes after
    // `firstDelay`, or after one interval when `firstDelay` is 0. `repeat` extra calls follow the
    // first (kRepeatForever = without end). Same key replaces. A long frame catches up on missed calls.
    void schedule(std::string key, float interval, std::function<void(float)> fn, float firstDelay = 0,
                  unsigned repeat = kRepeatForever);
    void unschedule(std::string_view key);
    bool isScheduled(std::string_view key) const;
    // Every named timer; the per-frame update stays (unscheduleUpdate stops it).
    void unscheduleAll();
    // Calls update(dt) every frame while the node is running.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt) {}

    // ---- input -------------------------------------------------------------------------------
    // Listeners belong to the node and receive events while the node is in the running scene.
    TouchListener* addTouchListener(std::unique_ptr<TouchListener> listener);
    KeyListener* addKeyListener(std::unique_ptr<KeyListener> listener);
    const std::vector<std::unique_ptr<TouchListener>>& touchListeners() const { return touchListeners_; }
    const std::vector<std::unique_ptr<KeyListener>>& keyListeners() const { return keyListeners_; }

    // ---- lifecycle ---------------------------------------------------------------------------
    // True while the node is part of the running scene: only then are its actions, timers and
    // listeners live. A scene covered by a pushed one is not running, so all of it pauses.
    bool isRunning() const { return running_; }
    virtual void onEnter();
    virtual void onExit();

    // ---- automation ---------------------------------------------------------------------------
    // The class name a state dump reports for a screen ("Play_Area").
    virtual std::string_view typeName() const { return "Node"; }
    // Screens add the state they expose to `out`; the default adds nothing.
    virtual void dumpState(nlohmann::json& out) const;
    // The image a sprite shows, or empty; used by dumps and by "tap IMAGE.png".
    virtual std::string_view imageName() const { return {}; }

    // ---- drawing (called by the engine) ---------------------------------------------------------
    // Virtual so a node can wrap its subtree's drawing (a scroll view clips its children).
    virtual void visit(DrawContext& ctx, const Affine& parentTransform, std::uint8_t parentOpacity);
    virtual void draw(DrawContext& ctx, const Affine& worldTransform, std::uint8_t displayedOpacity) {}
    // Appends this subtree in drawing order, hidden nodes included: the last one is the front-most.
    void collectInDrawOrder(std::vector<Node*>& out);
    // The image this node draws from, or null: what a screen's first frame will need decoded.
    virtual const TextureHold* heldImage() const { return nullptr; }
    // Makes now what this node's next drawing at `pixelsPerPoint` would otherwise make mid-frame (a
    // label's text image), so that the frame only draws. The default has nothing to make.
    virtual void prepareToDraw(float pixelsPerPoint) {}
    // Calls `each` on the nodes of the subtree visit() would draw now (shown, not squashed to
    // nothing, not fully transparent), in drawing order.
    void forEachToDraw(const std::function<void(Node&)>& each, std::uint8_t parentOpacity = 255);
    // Appends the images those nodes would draw, in drawing order.
    void collectImagesToDraw(std::vector<const Texture*>& out);

    // ---- stepping (called by the engine once per frame, running nodes only) ---------------------
    void stepActions(float dt);
    void stepTimers(float dt);

private:
    // The opacity this node is drawn at under a parent drawn at `parentOpacity`: 0 when it is not
    // drawn at all (hidden, squashed to nothing or fully transparent).
    std::uint8_t displayedOpacity(std::uint8_t parentOpacity) const;
    void attachChild(std::unique_ptr<Node> child, int zOrder);
    std::unique_ptr<Node> detachChild(Node* child);
    void sortChildrenIfNeeded();

    struct Timer;
    struct RunningAction;

    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> owned_;  // insertion order
    std::vector<Node*> childOrder_;             // insertion order, mirrors owned_
    std::vector<Node*> drawOrder_;              // by z, then insertion
    bool drawOrderDirty_ = false;
    std::uint64_t arrival_ = 0;                 // insertion stamp for ties in z

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1, rotation_ = 0;
    bool ignoreAnchorForPosition_ = false;
    std::uint8_t opacity_ = 255;
    Color3 color_;
    bool visible_ = true;
    int tag_ = kNoTag;
    std::string name_;
    int zOrder_ = 0;
    bool running_ = false;

    // Entries ended or stopped while the node steps are only marked, and swept after the step.
    std::vector<RunningAction> actions_;
    std::vector<std::unique_ptr<Timer>> timers_;  // boxed: a callback may add timers while it runs
    bool steppingActions_ = false;
    bool steppingTimers_ = false;
    bool updateScheduled_ = false;
    std::uint64_t updateStamp_ = 0;  // frame step from which update() runs
    std::vector<std::unique_ptr<TouchListener>> touchListeners_;
    std::vector<std::unique_ptr<KeyListener>> keyListeners_;
};

// One JSON object describing a node for dumps: image, visible, opacity, tag, position, scale.
nlohmann::json describeNode(const Node* node);

}  // namespace engine
