/*
 * Sets up nodes that span the visible area, and paints one kind of them in a flat colour. Scene
 * and Layer share one helper for placement and size, and ColorLayer inherits the result from
 * Layer's constructor.
 */
#include "engine/scene.h"

#include "engine/engine.h"
#include "engine/textured_quad.h"

namespace engine {
namespace {

// Layers and scenes cover the visible area, put their corner at their position and turn about
// their centre.
void coverVisibleArea(Node& node) {
    node.setIgnoreAnchorForPosition(true);
    node.setAnchorPoint({0.5f, 0.5f});
    // Read once, at construction; with no engine the size stays as Node left it.
    if (Engine::exists()) node.setContentSize(Engine::get().view().visibleSize());
}

}  // namespace

std::unique_ptr<Scene> Scene::create() {
    return std::make_unique<Scene>();
}

Scene::Scene() {
    coverVisibleArea(*this);
}

std::unique_ptr<Layer> Layer::create() {
    return std::make_unique<Layer>();
}

Layer::Layer() {
    coverVisibleArea(*this);
}

std::unique_ptr<ColorLayer> ColorLayer::create(Color4 color) {
    return std::make_unique<ColorLayer>(color);
}

std::unique_ptr<ColorLayer> ColorLayer::create(Color4 color, Size size) {
    auto layer = std::make_unique<ColorLayer>(color);
    // Replaces the visible size that Layer's constructor set.
    layer->setContentSize(size);
    return layer;
}

ColorLayer::ColorLayer(Color4 color) : fill_(color) {}

void ColorLayer::draw(DrawContext& ctx, const Affine& world, std::uint8_t opacity) {
    const Size size = contentSize();
    Color4 color = fill_;
    // Alpha 128 at opacity 128 gives 16384 / 255, rounded down to 64.
    color.a = static_cast<std::uint8_t>(fill_.a * opacity / 255);
    if (color.a == 0) return;
    // A default slot carries kNoTexture, which makes the quad a solid colour.
    ctx.renderer->drawQuad(texturedQuad(world, Rect(0, 0, size.width, size.height), TextureSlot{}, color));
}

}  // namespace engine
