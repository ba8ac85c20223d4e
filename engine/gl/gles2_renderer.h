// The GL ES 2 backend of the renderer interface. Quads arrive in design points; the vertex shader
// maps them to the framebuffer. Consecutive quads on one atlas page (solid quads included, through
// the page's white texel) go out in one glDrawElements from one vertex buffer; a clip change or a
// new page starts the next batch. Blending is premultiplied: textures are premultiplied on upload
// and the tint's opacity multiplies the colour in the shader.
//
// A GL ES 2 context must be current on the calling thread for every call, and for the destructor.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/gl/texture_atlas.h"
#include "engine/renderer.h"

namespace engine {

// Where a frame of `frame` pixels lands in a drawable of `drawable` pixels: as large as fits with its
// shape kept, centred (whole pixels, origin bottom-left).
PixelRect fitCentred(Size frame, Size drawable);

class Gles2Renderer : public Renderer {
  public:
    explicit Gles2Renderer(int atlasPageSize = 2048);
    ~Gles2Renderer() override;
    Gles2Renderer(const Gles2Renderer&) = delete;
    Gles2Renderer& operator=(const Gles2Renderer&) = delete;

    bool wantsPixels() const override { return true; }
    TextureSlot createTexture(const Image& image) override;
    void destroyTexture(TextureId id) override;
    std::uint64_t memoryAfterUpload(Size pixels) const override;
    bool compactTextures(Size room) override;
    TextureSlot slotOf(TextureId id) const override { return atlas_.slotOf(id); }
    // The 2x set gets a first page twice as wide (TextureAtlas::setDensity).
    void setImageDensity(int density) override { atlas_.setDensity(density); }
    void beginFrame(Size framebufferPixels, const Affine& designToPixels, Color4 clear) override;
    void drawQuad(const Quad& quad) override;
    void pushClip(const Rect& designRect) override;
    void popClip() override;
    void endFrame() override;
    FrameStats lastFrameStats() const override { return last_; }
    bool contextLost() const override { return lost_; }
    // The frame's area of the framebuffer, RGBA8, top row first.
    bool readPixels(Image& out) override;

    // Off: one draw call per quad, the unbatched baseline for measurements. On by default.
    void setBatching(bool on) { batching_ = on; }
    // Off: frames are gathered, batched and counted, and their textures uploaded and compacted, as
    // ever, but nothing reaches the framebuffer: a headless run skips the pixels of the frames it
    // does not capture. On by default.
    void setDrawing(bool on) { drawing_ = on; }
    // The real framebuffer's size when it differs from the frame size the engine draws for (a
    // resized window): frames are then scaled to fit, centred, with black bars. {0, 0} = the same.
    void setDrawableSize(Size pixels) { drawable_ = pixels; }
    // The host's context went away (and a new one is current before the next call): GL objects are
    // made again, the old pages are forgotten, and every texture must be created again.
    void notifyContextLost() { lost_ = true; }
    const TextureAtlas& atlas() const { return atlas_; }

  private:
    struct Vertex {
        float x, y, u, v;
        std::uint8_t r, g, b, a;
    };
    void ensureGlObjects();
    void createGlObjects();
    void prepareFramebuffer(Size drawable, bool letterboxed, Color4 clear);
    void flush();
    void applyClip();

    TextureAtlas atlas_;
    bool ready_ = false;
    bool lost_ = false;
    bool batching_ = true;
    bool drawing_ = true;
    bool inFrame_ = false;
    bool warnedUnknownTexture_ = false;
    unsigned program_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0;
    int linearUniform_ = -1, offsetUniform_ = -1;

    Size drawable_;
    Affine designToDrawable_;
    PixelRect frameArea_;                            // where the last frame was drawn in the drawable
    std::vector<PixelRect> clips_;                   // in drawable pixels; the front one is the frame area
    std::vector<Vertex> vertices_;                   // the batch being gathered
    const TextureAtlas::Page* batchPage_ = nullptr;  // the batch's page; null before the first quad
    FrameStats current_, last_;
};

}  // namespace engine
