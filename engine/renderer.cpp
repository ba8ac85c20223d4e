/*
 * Keeps a renderer's accounts without producing pixels: textures are charged four bytes a pixel
 * and quads are tallied for the frame under way. endFrame() publishes the tally, so the last stats
 * hold still during drawing.
 */
#include "engine/renderer.h"

#include "engine/image.h"

namespace engine {

TextureSlot NullRenderer::createTexture(const Image& image) {
    const TextureId id = next_++;
    const auto bytes = static_cast<std::uint64_t>(image.width) * static_cast<std::uint64_t>(image.height) * 4;
    textureBytes_[id] = bytes;
    bytesInUse_ += bytes;
    return {id, 0, 0, 1, 1};
}

void NullRenderer::destroyTexture(TextureId id) {
    const auto it = textureBytes_.find(id);
    // An unknown or already destroyed id subtracts nothing.
    if (it == textureBytes_.end()) return;
    bytesInUse_ -= it->second;
    textureBytes_.erase(it);
}

void NullRenderer::beginFrame(Size, const Affine&, Color4) {
    current_ = {};
    batchOpen_ = false;
}

// A batch runs while consecutive quads share a texture, as on a backend that batches.
void NullRenderer::drawQuad(const Quad& quad) {
    ++current_.quads;
    // Textures 1, 1, 2, 1 in a row make four quads but three draw calls.
    if (!batchOpen_ || quad.texture != lastTexture_) ++current_.drawCalls;
    batchOpen_ = true;
    lastTexture_ = quad.texture;
}

void NullRenderer::endFrame() {
    current_.textureBytes = bytesInUse_;
    last_ = current_;
}

}  // namespace engine
