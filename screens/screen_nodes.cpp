/*
 * Builds the menu nodes and answers questions about them. Each add helper creates a node,
 * positions and names it, then moves its ownership to the parent, so the returned pointer is
 * borrowed and lasts only as long as the parent keeps the child.
 */
#include "screens/screen_nodes.h"

#include "app/globals.h"
#include "engine/audio.h"
#include "engine/engine.h"

namespace screens {

// The axes scale separately, so a point keeps its relative place on any screen shape: x 568 of
// 1136 is half the view's width, whatever that width is.
engine::Vec2 viewPoint(float x, float y) {
    return {x * ViewResolutionSize.width / screenSize.width, y * ViewResolutionSize.height / screenSize.height};
}

engine::Vec2 viewCentre() {
    return {ViewResolutionSize.width / 2, ViewResolutionSize.height / 2};
}

std::string indexedName(const std::string& field, int index) {
    return field + "[" + std::to_string(index) + "]";
}

engine::Sprite* addSprite(engine::Node* parent, const std::string& image, engine::Vec2 position,
                          const std::string& name, int zOrder) {
    auto sprite = engine::Sprite::create(image);
    sprite->setPosition(position);
    sprite->setName(name);
    return parent->addChild(std::move(sprite), zOrder);
}

engine::Label* addLabel(engine::Node* parent, const std::string& text, float size, engine::Vec2 position,
                        const std::string& name, int zOrder) {
    auto label = engine::Label::createWithTTF(text, kFont, size);
    label->setPosition(position);
    label->setName(name);
    return parent->addChild(std::move(label), zOrder);
}

engine::Label* addCountLabel(engine::Node* parent, const std::string& text, engine::Vec2 position,
                             const std::string& name) {
    auto* label = addLabel(parent, text, 30, position, name);
    label->setTextColor(kWhite);
    label->enableShadow(kWhite, {-1, 0});
    return label;
}

bool isHit(const engine::Node* node, engine::Vec2 worldPoint) {
    // The bounding box is in the parent's space, so a node without a parent has nothing to convert
    // the point into and counts as missed.
    if (!node || !node->parent()) return false;
    return node->boundingBox().contains(node->parent()->convertToNodeSpace(worldPoint));
}

engine::Json describe(const engine::Node* node) {
    return node ? engine::describeNode(node) : engine::Json(nullptr);
}

engine::Json describe(const engine::Label* label) {
    // The cast picks the node overload; without it this function would call itself without end.
    engine::Json out = describe(static_cast<const engine::Node*>(label));
    if (label) out["text"] = label->string();
    return out;
}

engine::ActionPtr pressBounce() {
    using namespace engine::act;
    return sequence(scaleTo(0.2f, 0.9f), scaleTo(0.2f, 1.0f));
}

void playEffect(const char* name) {
    engine::audio().playEffect(name);
}

}  // namespace screens
