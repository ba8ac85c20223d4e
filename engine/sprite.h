// Sprites show one image (a PNG in the asset folder, named as the game names it: "Play_BG.png").
// The content size is the image's size in points. A missing image logs one line and shows a
// visible placeholder of the same kind (64 x 64 magenta) so the screen still works.
#pragma once

#include <memory>
#include <string>

#include "engine/node.h"
#include "engine/texture_cache.h"

namespace engine {

class Sprite : public Node {
public:
    static std::unique_ptr<Sprite> create(const std::string& image);
    explicit Sprite(const std::string& image);

    // Shows another image; the content size follows the new image.
    void setImage(const std::string& image);
    std::string_view imageName() const override { return image_; }
    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    bool isFlippedX() const { return flippedX_; }
    const Texture* texture() const { return texture_.get(); }

    void draw(DrawContext& ctx, const Affine& world, std::uint8_t opacity) override;
    const TextureHold* heldImage() const override { return &texture_; }
    std::string_view typeName() const override { return "Sprite"; }

private:
    std::string image_;
    TextureHold texture_;  // the image shown, held while shown
    bool flippedX_ = false;
};

}  // namespace engine
