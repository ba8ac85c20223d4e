// The renderer interface. The engine walks the running scene and submits textured quads already
// transformed to design points; the backend maps design points to pixels, batches quads that share a
// texture page and draws them. Backends: NullRenderer (counts, no pixels) and the GL ES 2 renderer.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/geometry.h"

namespace engine {

struct Image;

using TextureId = std::uint32_t;
inline constexpr TextureId kNoTexture = 0;

// Where a texture landed: the backend's id for this one image (what destroyTexture takes) and its
// rectangle on the backend's page (0-1 units). Several images may share a page; the backend knows which.
struct TextureSlot {
    TextureId id = kNoTexture;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

// Corners in design points: bottom-left, bottom-right, top-right, top-left. UVs likewise, v=0 at the
// image's top row.
struct Quad {
    TextureId texture = kNoTexture;  // kNoTexture = solid colour
    Vec2 corner[4];
    Vec2 uv[4];
    Color4 color;  // tint and opacity, not premultiplied
};

struct FrameStats {
    std::uint32_t quads = 0;
    std::uint32_t drawCalls = 0;  // batches of consecutive quads on one page
    std::uint64_t textureBytes = 0;
};

class Renderer {
public:
    virtual ~Renderer() = default;
    // False for backends that never look at pixels: then images are only measured, not decoded.
    virtual bool wantsPixels() const = 0;
    // Uploads an RGBA8 image; returns where it lives. Safe to call between frames.
    virtual TextureSlot createTexture(const Image& image) = 0;
    virtual void destroyTexture(TextureId id) = 0;
    // The texture memory the backend would hold after an upload of an image of `pixels` now (the
    // pages it would add included); 0 for a backend that keeps no count.
    virtual std::uint64_t memoryAfterUpload(Size pixels) const { return 0; }
    // Moves images between the backend's pages so that they take as few as they can (the engine
    // asks after a screen's textures were freed); with a `room` (pixels) given, keeping a place free
    // for an image of that size that would otherwise need a page of its own. True when some moved:
    // their slots are then slotOf(id), the id unchanged. Safe mid-frame.
    virtual bool compactTextures(Size room) { return false; }
    virtual TextureSlot slotOf(TextureId id) const { return TextureSlot{id}; }
    // The pixels per point of the images the engine uploads from now on (1 or 2, the image set in
    // use); a backend may size its texture pages for them. Called before the first upload of a set.
    virtual void setImageDensity(int density) {}
    // `designToPixels` maps design points (world space) to framebuffer pixels, origin bottom-left.
    virtual void beginFrame(Size framebufferPixels, const Affine& designToPixels, Color4 clear) = 0;
    virtual void drawQuad(const Quad& quad) = 0;
    // Clip to an axis-aligned rectangle in design points (nested clips intersect).
    virtual void pushClip(const Rect& designRect) = 0;
    virtual void popClip() = 0;
    virtual void endFrame() = 0;
    virtual FrameStats lastFrameStats() const = 0;
    // After a lost context every texture must be created again (the engine does so).
    virtual bool contextLost() const { return false; }
    // Reads the last finished frame as RGBA8 (top row first); empty for backends without pixels.
    virtual bool readPixels(Image& out) { return false; }
};

// Counts quads and batches as a real backend would, draws nothing.
class NullRenderer : public Renderer {
public:
    bool wantsPixels() const override { return false; }
    TextureSlot createTexture(const Image& image) override;
    void destroyTexture(TextureId id) override;
    void beginFrame(Size, const Affine&, Color4) override;
    void drawQuad(const Quad& quad) override;
    // A clip change ends the batch, as a scissor change does on a real backend.
    void pushClip(const Rect&) override { batchOpen_ = false; }
    void popClip() override { batchOpen_ = false; }
    void endFrame() override;
    FrameStats lastFrameStats() const override { return last_; }

private:
    TextureId next_ = 1;
    TextureId lastTexture_ = kNoTexture;
    bool batchOpen_ = false;
    std::unordered_map<TextureId, std::uint64_t> textureBytes_;  // bytes of each live texture
    std::uint64_t bytesInUse_ = 0;
    FrameStats current_, last_;
};

// What Node::visit hands to draw(): the backend, and how many framebuffer pixels a design point
// covers (what labels rasterise their text for).
struct DrawContext {
    Renderer* renderer = nullptr;
    float pixelsPerPoint = 1;
};

}  // namespace engine
