// Textures by image name. Images are measured from their file's header when asked for (PNG, JPEG or
// WebP, whatever the name says: the cache reads each by its content); their pixels are
// decoded and uploaded the first time something draws them (and only for a renderer that wants
// pixels), so a panel built hidden costs nothing until it opens. A missing or corrupt image logs one
// line and yields a 64 x 64 magenta placeholder. After a lost GL context, reloadAll() forgets every
// upload; images come back as they are drawn.
//
// Nodes keep the images they show through a TextureHold, a count the cache keeps per image. The
// engine calls releaseUnused() at the end of a frame in which a scene went away: every image that
// no hold has any more is freed then (a screen's art goes with the screen), and an image asked for
// again later is loaded again. Images that only changed hands within a screen (a button's two
// states) wait for that moment, so flipping between them never reloads.
//
// Images come in two sets of the same names: the 1x set in the asset folder (one pixel a point) and
// the 2x set in its "2x" folder (twice the pixels each way). The cache follows the view: the 2x set
// while the view shows more than 1.25 pixels per design point, else the 1x one. Either way a texture
// measures the same in points, so what the game places and hit-tests does not change with the set.
// An image the 2x set lacks falls back to its 1x version, logged once per image.
//
// A screen about to be drawn can have its images decoded ahead (decodeAhead): worker threads decode
// them while a fade's first half runs, or alongside the drawing thread for a screen drawn at once.
// During the fade the engine uploads them a few at a time (uploadAhead), in the order they were
// handed over, so the frame that first draws the screen only draws; one drawn at once has them
// uploaded at its first frame's start, before anything is drawn. The pixels are the same as ever,
// and only a renderer that wants pixels has them decoded; what the screen's first frame did not
// draw is dropped after it.
//
// Texture memory has a budget. When an upload would take the renderer's pages over it, the images
// not drawn since the running screen came up (a covered screen's art, the screen before) are let
// go first; they are read again if they are drawn again. The pages are gathered at the frame's end,
// or the next frame's when this one first showed a screen.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/geometry.h"
#include "engine/image_decode_queue.h"
#include "engine/renderer.h"

namespace engine {

class AssetLocator;
class View;
struct Image;

// Above this many view pixels per design point the 2x set is drawn.
inline constexpr float kHighDensityFromPixelsPerPoint = 1.25f;
// The image set for a view of `pixelsPerPoint`: 2 (the 2x set) or 1.
int imageDensityFor(float pixelsPerPoint);

struct Texture {
    std::string name;
    std::string asset;  // the asset its pixels came from ("2x/Play_BG.png"); empty until uploaded,
                        // for a placeholder or fromImage()
    Size size;         // points: the content size a sprite showing it takes
    Size pixels;       // the image's own size
    float density = 1; // pixels per point of the image (2 for one of the 2x set)
    TextureSlot slot;  // where the backend keeps it; id kNoTexture until uploaded
    bool placeholder = false;
    int holders = 0;          // TextureHolds on it (counted by the cache)
    bool fromMemory = false;  // made by fromImage(): its maker releases it, releaseUnused() never does
    bool refused = false;     // the renderer could not take it: not tried again until a reload
    std::uint64_t drawnInFrame = 0;  // the cache's frame count when last drawn; 0 = never
};

class TextureCache;

// A counted hold on one image's texture: while some hold has it, the texture (and the pointer to it)
// stays. Move-only; a default one holds nothing. A hold must not outlive its cache.
class TextureHold {
  public:
    TextureHold() = default;
    TextureHold(TextureCache& cache, const std::string& imageName);
    ~TextureHold() { reset(); }
    TextureHold(TextureHold&& other) noexcept;
    TextureHold& operator=(TextureHold&& other) noexcept;
    TextureHold(const TextureHold&) = delete;
    TextureHold& operator=(const TextureHold&) = delete;

    const Texture* get() const { return texture_; }
    const Texture* operator->() const { return texture_; }
    // Where to draw the image from, uploading it first if this is its first drawing; an empty slot
    // (solid colour) for a hold of nothing.
    const TextureSlot& slotToDraw() const;
    // Lets go; the texture stays until the cache's next releaseUnused().
    void reset();

  private:
    TextureCache* cache_ = nullptr;
    Texture* texture_ = nullptr;
};

// Texture memory the cache keeps within (the renderer's pages): the 2x set's large first page and
// one more, which holds any one screen's art.
inline constexpr std::uint64_t kDefaultTextureBudgetBytes = 56ull << 20;

class TextureCache {
  public:
    // `view` gives the pixels per point that choose the set; all three outlive the cache.
    TextureCache(const AssetLocator& assets, Renderer& renderer, const View& view);
    ~TextureCache();
    // Never null; measured, not yet uploaded. The pointer stays valid while some TextureHold has the
    // image, else until the next releaseUnused(): what keeps an image on screen holds it.
    const Texture* get(const std::string& imageName);
    // A texture made from pixels in memory (labels) of `density` pixels per point; replaces an
    // earlier one of the same key.
    const Texture* fromImage(const std::string& key, const Image& image, float density = 1);
    void release(const std::string& key);
    // Frees every image no TextureHold has (fromImage() textures stay: their makers release them);
    // what is left is gathered on fewer pages at the frame's end (endFrame). Returns how many went.
    // The engine calls it when scenes have gone.
    std::size_t releaseUnused();
    // Forgets every upload (the images from memory are uploaded again at once, the files when drawn).
    void reloadAll();
    // Hands the files of these textures (the images a screen is about to draw) to the decoding
    // workers; those already uploaded, or without a file, are passed over.
    void decodeAhead(const std::vector<const Texture*>& textures);
    // On by default; off, every image is decoded when first drawn (a benchmark measures both).
    void setDecodeAhead(bool on);
    // Uploads the next of the images handed to decodeAhead, in the order given, until `bytes` of
    // pixels are uploaded or none is left, waiting for a decode still under way; returns the bytes.
    // While the old screen shows (`oldScreenShows`, a fade's first half) its art cannot make room:
    // the upload stops where the next would take the pages over the budget, and the rest goes up as
    // it is first drawn. Otherwise room is made as for an image first drawn. Each counts as drawn
    // now, so room made for a later image never lets it go.
    std::uint64_t uploadAhead(std::uint64_t bytes, bool oldScreenShows = true);
    // Forgets what was decoded ahead and not uploaded (the engine calls it once the screen's first
    // frame is drawn).
    void dropDecodedAhead();
    // Files handed to the workers and not yet uploaded or dropped.
    std::size_t decodingAhead() const { return decodeQueue_.size(); }
    // The running screen changed: what it has not drawn yet may be let go when memory is short.
    void screenChanged() { screenSince_ = frame_; }
    // The frame has been drawn: gathers the pages if images were let go during it or before, unless
    // it is the first to show the running screen (then the next frame does).
    void endFrame();
    void setBudget(std::uint64_t bytes) { budget_ = bytes; }
    std::uint64_t budget() const { return budget_; }
    // Switches to the set the view now asks for, reloading every image from it; nothing when the
    // set is already the right one. The engine calls this each frame; get() does too.
    void followView();
    // The set in use: 1 or 2.
    int density() const { return density_; }
    std::size_t count() const { return textures_.size(); }
    std::uint64_t bytesInUse() const;
    // The assets whose pixels are uploaded now ("2x/Play_BG.png"), for measuring a screen.
    std::vector<std::string> uploadedAssets() const;

  private:
    friend class TextureHold;
    struct Found;
    // A hold began or ended on `texture`, a texture of this cache.
    void addHolder(const Texture* texture);
    void dropHolder(const Texture* texture);
    Texture& entry(const std::string& imageName);
    // The slot to draw `texture` from, uploading it on its first drawing (TextureHold::slotToDraw).
    const TextureSlot& slotToDraw(Texture& texture);
    void makeRoom(Size pixels);
    void letGoOffScreen();
    // Lets the renderer lay its pages out afresh (keeping room for an image of `room` pixels when
    // not empty) and takes the new slots.
    void compact(Size room);
    std::optional<Found> locate(const std::string& name);
    // The size (from the header) and the pixels of an image asset, read through the asset source;
    // the pixels decoded ahead when they were.
    std::optional<Size> sizeOf(const std::string& asset) const;
    std::optional<Image> decode(const std::string& asset);
    // The asset upload() decodes first for `texture`: its own set's file, or the 1x one standing in.
    std::optional<std::string> assetToDecode(const Texture& texture);
    void upload(Texture& texture);
    void measure(Texture& texture);
    void reload(bool memoryImagesToo);
    bool chooseSet();  // true when the set changed

    const AssetLocator& assets_;
    Renderer& renderer_;
    const View& view_;
    int density_ = 1;
    std::uint64_t budget_ = kDefaultTextureBudgetBytes;
    std::uint64_t frame_ = 1;        // frames drawn so far, plus one
    std::uint64_t screenSince_ = 1;  // the frame in which the running screen came up
    bool compactPending_ = false;    // images were let go during this frame
    bool decodeAhead_ = true;
    std::unordered_map<std::string, std::unique_ptr<Texture>> textures_;
    // Pixels of the fromImage() textures, kept so reloadAll() can upload them again.
    std::unordered_map<std::string, std::unique_ptr<Image>> memoryImages_;
    std::unordered_set<std::string> reportedFallbacks_;  // images whose missing 2x version was logged
    std::unordered_set<std::string> reportedMissing_;    // missing images logged, so a reload is quiet
    std::vector<std::string> aheadOrder_;  // the images handed to decodeAhead, in its order
    std::size_t aheadUploaded_ = 0;        // how many of them uploadAhead has passed
    ImageDecodeQueue decodeQueue_;         // last: its workers stop before anything above goes
};

}  // namespace engine
