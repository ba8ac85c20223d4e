#include "engine/progress_bar.h"

#include <algorithm>
#include <utility>

#include "engine/engine.h"
#include "engine/textured_quad.h"

namespace engine {
namespace {

// The shown part of one axis, as fractions [low, high] of the image: the full length when the rate
// is 0, `fraction` of it when the rate is 1, placed so that the midpoint stays where it is.
std::pair<float, float> shownSpan(float fraction, float midpoint, float rate) {
    const float length = 1 - rate * (1 - fraction);
    const float low = midpoint * (1 - length);
    return {low, low + length};
}

}  // namespace

std::unique_ptr<ProgressBar> ProgressBar::create(const std::string& image) {
    return std::make_unique<ProgressBar>(image);
}

ProgressBar::ProgressBar(const std::string& image) : image_(image) {
    setAnchorPoint({0.5f, 0.5f});
    texture_ = TextureHold(Engine::get().textures(), image_);
    setContentSize(texture_->size);
}

void ProgressBar::setPercentage(float p) {
    percentage_ = std::clamp(p, 0.0f, 100.0f);
}

void ProgressBar::draw(DrawContext& ctx, const Affine& world, std::uint8_t opacity) {
    const float fraction = percentage_ / 100;
    const auto [x0, x1] = shownSpan(fraction, midpoint_.x, std::clamp(changeRate_.x, 0.0f, 1.0f));
    const auto [y0, y1] = shownSpan(fraction, midpoint_.y, std::clamp(changeRate_.y, 0.0f, 1.0f));
    if (x1 <= x0 || y1 <= y0) return;  // nothing to show at 0 %

    const Size size = contentSize();
    const TextureSlot& full = texture_.slotToDraw();
    TextureSlot part = full;
    part.u0 = full.u0 + (full.u1 - full.u0) * x0;
    part.u1 = full.u0 + (full.u1 - full.u0) * x1;
    // v runs down the image while y runs up the bar.
    part.v0 = full.v1 - (full.v1 - full.v0) * y1;
    part.v1 = full.v1 - (full.v1 - full.v0) * y0;
    const Rect local(size.width * x0, size.height * y0, size.width * (x1 - x0), size.height * (y1 - y0));
    ctx.renderer->drawQuad(texturedQuad(world, local, part, tint(color(), opacity)));
}

}  // namespace engine
