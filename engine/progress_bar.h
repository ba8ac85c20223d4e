// A horizontal (or vertical) progress bar showing a part of one image. With midpoint (0, 0.5) and
// change rate (1, 0) it grows from its left edge. Percentage 0-100.
#pragma once

#include <memory>
#include <string>

#include "engine/node.h"
#include "engine/texture_cache.h"

namespace engine {

class ProgressBar : public Node {
public:
    static std::unique_ptr<ProgressBar> create(const std::string& image);
    explicit ProgressBar(const std::string& image);

    void setMidpoint(Vec2 m) { midpoint_ = m; }
    void setBarChangeRate(Vec2 r) { changeRate_ = r; }
    void setPercentage(float p);
    float percentage() const { return percentage_; }
    std::string_view imageName() const override { return image_; }

    void draw(DrawContext& ctx, const Affine& world, std::uint8_t opacity) override;
    const TextureHold* heldImage() const override { return &texture_; }
    std::string_view typeName() const override { return "ProgressBar"; }

private:
    std::string image_;
    TextureHold texture_;
    Vec2 midpoint_{0, 0.5f};
    Vec2 changeRate_{1, 0};
    float percentage_ = 0;
};

}  // namespace engine
