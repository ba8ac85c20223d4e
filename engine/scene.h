// Scenes and layers. Both take the visible area as content size, place their bottom-left corner at
// their position and scale and rotate about their centre, so a panel layer growing from scale 0
// pops out of the middle of the view.
#pragma once

#include <memory>

#include "engine/node.h"

namespace engine {

class Scene : public Node {
public:
    static std::unique_ptr<Scene> create();
    Scene();
    std::string_view typeName() const override { return "Scene"; }
};

class Layer : public Node {
public:
    static std::unique_ptr<Layer> create();
    Layer();
    std::string_view typeName() const override { return "Layer"; }
};

// A layer filled with one colour (alpha included), e.g. the black dimming layer of a modal panel.
class ColorLayer : public Layer {
public:
    static std::unique_ptr<ColorLayer> create(Color4 color);
    // A colour layer of an explicit size (placed like any layer: position = bottom-left corner).
    static std::unique_ptr<ColorLayer> create(Color4 color, Size size);
    explicit ColorLayer(Color4 color);
    void setFillColor(Color4 c) { fill_ = c; }
    Color4 fillColor() const { return fill_; }
    void draw(DrawContext& ctx, const Affine& world, std::uint8_t opacity) override;
    std::string_view typeName() const override { return "ColorLayer"; }

private:
    Color4 fill_;
};

// A new scene holding one new layer of type L, the way every screen is made: the layer is added only
// when its init() succeeds, so a screen that fails to build leaves an empty scene, never a crash.
template <class L>
std::unique_ptr<Scene> sceneWithLayer() {
    auto scene = Scene::create();
    auto layer = std::make_unique<L>();
    if (layer->init()) scene->addChild(std::move(layer));
    return scene;
}

}  // namespace engine
