/*
 * Draws one image as a quad as large as the node: setImage takes hold of the texture and resets
 * the content size to the texture's, and draw stretches the texture over the content size of that
 * moment.
 */
#include "engine/sprite.h"

#include <utility>

#include "engine/engine.h"
#include "engine/textured_quad.h"

namespace engine {

std::unique_ptr<Sprite> Sprite::create(const std::string& image) {
    return std::make_unique<Sprite>(image);
}

Sprite::Sprite(const std::string& image) {
    setAnchorPoint({0.5f, 0.5f});
    setImage(image);
}

void Sprite::setImage(const std::string& image) {
    image_ = image;
    texture_ = TextureHold(Engine::get().textures(), image_);
    setContentSize(texture_->size);
}

void Sprite::draw(DrawContext& ctx, const Affine& world, std::uint8_t opacity) {
    const Size size = contentSize();
    TextureSlot slot = texture_.slotToDraw();
    // Only this local slot is mirrored, by exchanging its left and right texture coordinates; the
    // quad's corners stay where they are.
    if (flippedX_) std::swap(slot.u0, slot.u1);
    ctx.renderer->drawQuad(
        texturedQuad(world, Rect(0, 0, size.width, size.height), slot, tint(color(), opacity)));
}

}  // namespace engine
