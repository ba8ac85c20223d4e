// Texture pages shared by many images, so that a screen draws in a few batches.
//
// ShelfPacker places rectangles on one page in shelves (rows of similar height); freed space is
// reused and emptied shelves merge, so labels that are rendered again and again do not fill the page.
// When a screen's art has gone, compact() lays what is left out afresh (a copy on the GPU), so the
// next screen's art, which overflowed while both screens lived, comes back together on one page and
// the page count does not grow with the screens visited.
// TextureAtlas owns the GL textures: pages of `pageSize` pixels square (larger for the 2x image
// set), each with a white texel that solid-colour quads use so they batch with the sprites
// around them, and a texture of its own for an image too big for a page. Images are stored
// premultiplied, with their edge pixels repeated into a border so linear filtering never reads a
// neighbour.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/geometry.h"
#include "engine/renderer.h"

namespace engine {

struct Image;

// A rectangle of whole pixels.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
};

class ShelfPacker {
  public:
    ShelfPacker(int width, int height);
    std::optional<PixelRect> allocate(int width, int height);
    // Whether allocate() would find room, leaving the packer as it is.
    bool fits(int width, int height) const;
    // `rect` must come from allocate() on this packer and not be released yet.
    void release(const PixelRect& rect);
    int liveCount() const { return live_; }

  private:
    struct Span {
        int x = 0, width = 0;
    };
    struct Shelf {
        int y = 0, height = 0;
        std::vector<Span> free;  // sorted by x, never adjacent (merged on release)
    };
    std::optional<PixelRect> placeOnShelf(Shelf& shelf, int width, int height);
    Shelf* bestShelf(int width, int height, bool limitWaste);
    bool isEmpty(const Shelf& shelf) const;
    void mergeEmptyShelves(std::size_t index);
    void dropEmptyTopShelves();

    int width_, height_;
    int top_ = 0;  // first row above the highest shelf
    int live_ = 0;
    std::vector<Shelf> shelves_;  // bottom to top
};

class TextureAtlas {
  public:
    // One page's GL texture and what lives on it.
    struct Page {
        unsigned texture = 0;  // GL name
        int width = 0, height = 0;
        std::optional<ShelfPacker> packer;  // empty for an image with a texture of its own
        Vec2 whiteUv;                       // centre of the white texel (packed pages)
        int images = 0;
    };

    // A GL ES 2 context must be current whenever a method that uploads or deletes is called.
    explicit TextureAtlas(int pageSize = 2048);
    ~TextureAtlas();
    TextureAtlas(const TextureAtlas&) = delete;
    TextureAtlas& operator=(const TextureAtlas&) = delete;

    // Pages made from now on suit images of `density` pixels per point (1 or 2). With the 2x set the
    // first page is twice as wide and a quarter higher (4096 x 2560 for 2048): a screen's 2x art
    // (5.4 to 5.7 million pixels with a 2272 x 1280 background for each menu, 6.7 million for the
    // table with its 2848 x 1704 one) fits one page on shelves and draws in one batch, in 40 MB
    // (4096 x 2048 leaves the space beside the background to one row of images, and the menus no
    // longer fit); later pages are the 1x size unless an image needs the large one. Empty pages
    // go at the next upload.
    void setDensity(int density);
    // Uploads the image; a slot with id kNoTexture (and a log line) when it cannot.
    TextureSlot add(const Image& image);
    // Makes the set's first page when no page to pack into is left, as the first image would: the
    // renderer calls it at a frame's start, before the frame waits for an image being decoded.
    void makeFirstPage();
    // Ids that are unknown (already removed, or from before abandon()) are ignored.
    void remove(TextureId id);
    // Lays the packed images out afresh (a copy on the GPU) when that takes fewer pages or fewer
    // bytes, the last of several pages only as large as what it then holds (down to 256 x 256).
    // With a room of `roomWidth` x `roomHeight` pixels it keeps a place free for an image of that
    // size, and is done when that takes fewer bytes than adding the image now would. True when
    // they moved: their slots changed (slotOf). Nothing moves when this GPU cannot read a page
    // through a framebuffer.
    bool compact(int roomWidth = 0, int roomHeight = 0);
    // Where the image is now; id kNoTexture for an unknown id.
    TextureSlot slotOf(TextureId id) const;
    // The page an image lives on, or null for an unknown id.
    const Page* pageOf(TextureId id) const;
    // A packed page (made if there is none yet) whose white texel solid quads can use.
    const Page& whitePage();
    // Forgets every page without touching GL: the context that held them is gone.
    void abandon();
    int pageSize() const { return pageSize_; }
    // The largest packed page of the density in use (at most what the GPU takes; x and y are 0):
    // a larger image gets a texture of its own. A GL ES 2 context must be current.
    PixelRect largestPackedPage() const;
    std::size_t pageCount() const { return pages_.size(); }
    // GPU memory of every page, bytes.
    std::uint64_t bytes() const;
    // What bytes() would be after add() of an image of this size: the same when it fits a page.
    std::uint64_t bytesAfterAdding(int width, int height) const;

  private:
    struct Entry {
        Page* page = nullptr;
        PixelRect rect;  // with its border, on the page
        int border = 0;
    };
    static TextureSlot slotFor(TextureId id, const Entry& entry);
    PixelRect shapeForRepack(std::size_t index, int width, int height) const;
    static bool fitsOnPages(const std::vector<PixelRect>& shapes,
                            const std::vector<std::pair<int, int>>& sizes);
    static PixelRect smallestLastPage(std::vector<PixelRect> shapes,
                                      const std::vector<std::pair<int, int>>& sizes);
    std::optional<std::pair<std::size_t, PixelRect>> placeForRepack(
        std::vector<ShelfPacker*>& packers, const std::function<void(const PixelRect&)>& addPage, int width,
        int height) const;
    bool attachForCopy(const Page& page);
    Page* newPackedPage(const PixelRect& shape);
    PixelRect shapeForNewPage(int width, int height) const;
    void dropEmptyPages();
    Page* newOwnPage(int width, int height);
    void deletePage(Page* page);
    void upload(const Page& page, const PixelRect& rect, const Image& image, int border);

    int pageSize_;
    int density_ = 1;
    bool densityChanged_ = false;
    std::vector<std::unique_ptr<Page>> pages_;
    std::unordered_map<TextureId, Entry> entries_;
    TextureId nextId_ = 1;  // never reused, so a stale id can never name a newer image
    std::vector<std::uint8_t> staging_;
    unsigned copyFramebuffer_ = 0;  // GL name; made at the first compaction
    bool copyUnsupported_ = false;  // logged once
};

}  // namespace engine
