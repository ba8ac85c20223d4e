#include "engine/gl/texture_atlas.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <functional>

#include "engine/image.h"
#include "engine/log.h"

namespace engine {

namespace {

// Pixels of repeated edge around every packed image: linear filtering at the image's edge then
// reads the image's own colour, never the neighbour's.
constexpr int kBorder = 1;
// A page laid out to fit what it holds is not made smaller than this.
constexpr int kSmallestPageSide = 256;

// Uploads go through a staging buffer of at most this many bytes, a band of rows at a time, so a
// full-screen 2x image does not keep a 12 MB buffer alive after it.
constexpr std::size_t kStagingBytes = 1 << 20;

// New shelves are a little taller than asked, in steps, so that images of nearly the same height
// (labels of one text size, dice faces) share shelves and freed places suit the next image.
int shelfHeightFor(int height) {
    return height <= 64 ? (height + 7) / 8 * 8 : (height + 31) / 32 * 32;
}

// A shelf taller than this many pixels over the request is kept for images that need it, unless
// the page has no other room.
int allowedWaste(int height) {
    return shelfHeightFor(height) - height;
}

std::uint8_t premultiplied(std::uint8_t channel, std::uint8_t alpha) {
    return static_cast<std::uint8_t>((channel * alpha + 127) / 255);
}

int maxTextureSize() {
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    return size;
}

}  // namespace

// ---- ShelfPacker ------------------------------------------------------------------------------

ShelfPacker::ShelfPacker(int width, int height) : width_(width), height_(height) {}

std::optional<PixelRect> ShelfPacker::placeOnShelf(Shelf& shelf, int width, int height) {
    for (auto span = shelf.free.begin(); span != shelf.free.end(); ++span) {
        if (span->width < width) continue;
        PixelRect rect{span->x, shelf.y, width, height};
        span->x += width;
        span->width -= width;
        if (span->width == 0) shelf.free.erase(span);
        ++live_;
        return rect;
    }
    return std::nullopt;
}

ShelfPacker::Shelf* ShelfPacker::bestShelf(int width, int height, bool limitWaste) {
    Shelf* best = nullptr;
    for (Shelf& shelf : shelves_) {
        if (shelf.height < height) continue;
        if (limitWaste && shelf.height - height > allowedWaste(height)) continue;
        bool roomy = std::any_of(shelf.free.begin(), shelf.free.end(),
                                 [&](const Span& s) { return s.width >= width; });
        if (roomy && (!best || shelf.height < best->height)) best = &shelf;
    }
    return best;
}

bool ShelfPacker::isEmpty(const Shelf& shelf) const {
    return shelf.free.size() == 1 && shelf.free.front().width == width_;
}

std::optional<PixelRect> ShelfPacker::allocate(int width, int height) {
    if (width <= 0 || height <= 0 || width > width_ || height > height_) return std::nullopt;
    if (Shelf* shelf = bestShelf(width, height, true)) return placeOnShelf(*shelf, width, height);
    if (int shelfHeight = std::min(shelfHeightFor(height), height_ - top_); shelfHeight >= height) {
        shelves_.push_back(Shelf{top_, shelfHeight, {Span{0, width_}}});
        top_ += shelfHeight;
        return placeOnShelf(shelves_.back(), width, height);
    }
    // An empty shelf that is too tall gives its upper part back as an empty shelf of its own.
    for (std::size_t i = 0; i < shelves_.size(); ++i) {
        if (!isEmpty(shelves_[i]) || shelves_[i].height < height) continue;
        const int shelfHeight = std::min(shelfHeightFor(height), shelves_[i].height);
        if (int rest = shelves_[i].height - shelfHeight; rest > 0) {
            shelves_[i].height = shelfHeight;
            shelves_.insert(shelves_.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                            Shelf{shelves_[i].y + shelfHeight, rest, {Span{0, width_}}});
        }
        return placeOnShelf(shelves_[i], width, height);
    }
    if (Shelf* shelf = bestShelf(width, height, false)) return placeOnShelf(*shelf, width, height);
    return std::nullopt;
}

bool ShelfPacker::fits(int width, int height) const {
    ShelfPacker trial = *this;
    return trial.allocate(width, height).has_value();
}

void ShelfPacker::release(const PixelRect& rect) {
    auto shelf =
        std::find_if(shelves_.begin(), shelves_.end(), [&](const Shelf& s) { return s.y == rect.y; });
    if (shelf == shelves_.end()) {
        log("texture atlas: released a rectangle at row %d that no shelf holds", rect.y);
        return;
    }
    auto& spans = shelf->free;
    auto next = std::find_if(spans.begin(), spans.end(), [&](const Span& s) { return s.x > rect.x; });
    auto inserted = spans.insert(next, Span{rect.x, rect.width});
    if (auto after = std::next(inserted); after != spans.end() && inserted->x + inserted->width == after->x) {
        inserted->width += after->width;
        spans.erase(after);
    }
    if (inserted != spans.begin()) {
        auto before = std::prev(inserted);
        if (before->x + before->width == inserted->x) {
            before->width += inserted->width;
            spans.erase(inserted);
        }
    }
    --live_;
    if (live_ == 0) {
        shelves_.clear();
        top_ = 0;
        return;
    }
    if (isEmpty(*shelf)) mergeEmptyShelves(static_cast<std::size_t>(shelf - shelves_.begin()));
    dropEmptyTopShelves();
}

// Neighbouring empty shelves become one, so a taller image fits where short ones were.
void ShelfPacker::mergeEmptyShelves(std::size_t index) {
    if (index + 1 < shelves_.size() && isEmpty(shelves_[index + 1])) {
        shelves_[index].height += shelves_[index + 1].height;
        shelves_.erase(shelves_.begin() + static_cast<std::ptrdiff_t>(index) + 1);
    }
    if (index > 0 && isEmpty(shelves_[index - 1])) {
        shelves_[index - 1].height += shelves_[index].height;
        shelves_.erase(shelves_.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

// An empty shelf at the top goes back to the free rows, so images of any height can use them.
void ShelfPacker::dropEmptyTopShelves() {
    while (!shelves_.empty() && isEmpty(shelves_.back())) {
        top_ = shelves_.back().y;
        shelves_.pop_back();
    }
}

// ---- TextureAtlas -----------------------------------------------------------------------------

TextureAtlas::TextureAtlas(int pageSize) : pageSize_(pageSize) {}

TextureAtlas::~TextureAtlas() {
    for (auto& page : pages_) glDeleteTextures(1, &page->texture);
    if (copyFramebuffer_) glDeleteFramebuffers(1, &copyFramebuffer_);
}

void TextureAtlas::setDensity(int density) {
    const int clamped = std::clamp(density, 1, 2);
    if (clamped == density_) return;
    density_ = clamped;
    densityChanged_ = true;
}

PixelRect TextureAtlas::largestPackedPage() const {
    if (density_ == 1) return {0, 0, pageSize_, pageSize_};
    const int largest = std::max(pageSize_, maxTextureSize());
    return {0, 0, std::min(pageSize_ * 2, largest), std::min(pageSize_ * 5 / 4, largest)};
}

// The screen's page is the large one; a page after it holds what comes and goes (banners, panels)
// and is the 1x size unless the image needs more.
PixelRect TextureAtlas::shapeForNewPage(int width, int height) const {
    const PixelRect large = largestPackedPage();
    const bool haveLarge = std::any_of(pages_.begin(), pages_.end(), [&](const auto& page) {
        return page->packer && page->width == large.width && page->height == large.height;
    });
    if (!haveLarge || width > pageSize_ || height > pageSize_) return large;
    return {0, 0, pageSize_, pageSize_};
}

// Pages that only hold their white texel go when the density changes, so that the next images
// fill pages of the new set's shape.
void TextureAtlas::dropEmptyPages() {
    densityChanged_ = false;
    std::vector<Page*> retired;
    for (auto& page : pages_) {
        if (page->packer && page->images == 0) retired.push_back(page.get());
    }
    for (Page* page : retired) deletePage(page);
}

TextureAtlas::Page* TextureAtlas::newPackedPage(const PixelRect& shape) {
    const int width = shape.width, height = shape.height;
    auto page = std::make_unique<Page>();
    glGenTextures(1, &page->texture);
    glBindTexture(GL_TEXTURE_2D, page->texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    page->width = width;
    page->height = height;
    page->packer.emplace(width, height);

    // The white texel, with its border, is the page's first allocation and is never released.
    Image white{1, 1, {255, 255, 255, 255}};
    PixelRect rect = *page->packer->allocate(1 + 2 * kBorder, 1 + 2 * kBorder);
    upload(*page, rect, white, kBorder);
    page->whiteUv = {(rect.x + kBorder + 0.5f) / static_cast<float>(width),
                     (rect.y + kBorder + 0.5f) / static_cast<float>(height)};

    pages_.push_back(std::move(page));
    return pages_.back().get();
}

TextureAtlas::Page* TextureAtlas::newOwnPage(int width, int height) {
    auto page = std::make_unique<Page>();
    glGenTextures(1, &page->texture);
    glBindTexture(GL_TEXTURE_2D, page->texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Clamping and no mipmaps: what GL ES 2 requires of a texture whose sides are not powers of two.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    page->width = width;
    page->height = height;
    pages_.push_back(std::move(page));
    return pages_.back().get();
}

void TextureAtlas::deletePage(Page* page) {
    glDeleteTextures(1, &page->texture);
    std::erase_if(pages_, [&](const std::unique_ptr<Page>& p) { return p.get() == page; });
}

// Writes the image premultiplied into `rect`, its edge pixels repeated `border` times around it.
void TextureAtlas::upload(const Page& page, const PixelRect& rect, const Image& image, int border) {
    const std::size_t rowBytes = static_cast<std::size_t>(rect.width) * 4;
    const int bandRows = static_cast<int>(std::max<std::size_t>(1, kStagingBytes / rowBytes));
    staging_.resize(rowBytes * static_cast<std::size_t>(std::min(bandRows, rect.height)));
    glBindTexture(GL_TEXTURE_2D, page.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int bandTop = 0; bandTop < rect.height; bandTop += bandRows) {
        const int rows = std::min(bandRows, rect.height - bandTop);
        std::uint8_t* out = staging_.data();
        for (int y = bandTop; y < bandTop + rows; ++y) {
            const int sourceY = std::clamp(y - border, 0, image.height - 1);
            const std::uint8_t* row = image.pixels.data() + static_cast<std::size_t>(sourceY) * image.width * 4;
            for (int x = 0; x < rect.width; ++x) {
                const std::uint8_t* in = row + std::clamp(x - border, 0, image.width - 1) * 4;
                out[0] = premultiplied(in[0], in[3]);
                out[1] = premultiplied(in[1], in[3]);
                out[2] = premultiplied(in[2], in[3]);
                out[3] = in[3];
                out += 4;
            }
        }
        glTexSubImage2D(GL_TEXTURE_2D, 0, rect.x, rect.y + bandTop, rect.width, rows, GL_RGBA,
                        GL_UNSIGNED_BYTE, staging_.data());
    }
}

void TextureAtlas::makeFirstPage() {
    if (densityChanged_) dropEmptyPages();
    const bool havePage =
        std::any_of(pages_.begin(), pages_.end(), [](const auto& page) { return page->packer.has_value(); });
    if (!havePage) newPackedPage(largestPackedPage());
}

TextureSlot TextureAtlas::add(const Image& image) {
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
        log("texture atlas: image of %d x %d with %zu bytes cannot be uploaded", image.width, image.height,
            image.pixels.size());
        return {};
    }
    if (densityChanged_) dropEmptyPages();
    const int paddedWidth = image.width + 2 * kBorder, paddedHeight = image.height + 2 * kBorder;
    Entry entry;
    int border = kBorder;
    const PixelRect largest = largestPackedPage();
    if (paddedWidth > largest.width || paddedHeight > largest.height) {
        if (image.width > maxTextureSize() || image.height > maxTextureSize()) {
            log("texture atlas: image of %d x %d is larger than this GPU's textures (%d)", image.width,
                image.height, maxTextureSize());
            return {};
        }
        entry.page = newOwnPage(image.width, image.height);
        entry.rect = {0, 0, image.width, image.height};
        border = 0;
    } else {
        for (auto& page : pages_) {
            if (!page->packer) continue;
            if (auto rect = page->packer->allocate(paddedWidth, paddedHeight)) {
                entry = {page.get(), *rect};
                break;
            }
        }
        if (!entry.page) {
            entry.page = newPackedPage(shapeForNewPage(paddedWidth, paddedHeight));
            entry.rect = *entry.page->packer->allocate(paddedWidth, paddedHeight);
        }
    }
    upload(*entry.page, entry.rect, image, border);
    ++entry.page->images;
    entry.border = border;
    const TextureId id = nextId_++;
    entries_.emplace(id, entry);
    return slotFor(id, entry);
}

TextureSlot TextureAtlas::slotFor(TextureId id, const Entry& entry) {
    const float w = static_cast<float>(entry.page->width), h = static_cast<float>(entry.page->height);
    const PixelRect& r = entry.rect;
    TextureSlot slot;
    slot.id = id;
    slot.u0 = static_cast<float>(r.x + entry.border) / w;
    slot.v0 = static_cast<float>(r.y + entry.border) / h;
    slot.u1 = static_cast<float>(r.x + r.width - entry.border) / w;
    slot.v1 = static_cast<float>(r.y + r.height - entry.border) / h;
    return slot;
}

TextureSlot TextureAtlas::slotOf(TextureId id) const {
    const auto found = entries_.find(id);
    return found == entries_.end() ? TextureSlot{} : slotFor(id, found->second);
}

// The shapes of fresh pages for a repack: the large one first, then 1x-sized ones; an image only
// the large shape takes opens another large one.
PixelRect TextureAtlas::shapeForRepack(std::size_t index, int width, int height) const {
    const PixelRect large = largestPackedPage();
    if (index == 0 || width > pageSize_ || height > pageSize_) return large;
    return {0, 0, pageSize_, pageSize_};
}

// Whether the rectangles, in order, each fit the first of fresh pages of these shapes with room: the
// replay of a plan on pages made up front.
bool TextureAtlas::fitsOnPages(const std::vector<PixelRect>& shapes,
                               const std::vector<std::pair<int, int>>& sizes) {
    std::vector<ShelfPacker> packers;
    for (const PixelRect& shape : shapes) {
        packers.emplace_back(shape.width, shape.height);
        packers.back().allocate(1 + 2 * kBorder, 1 + 2 * kBorder);  // the white texel, as on a page
    }
    for (const auto& size : sizes) {
        const auto placed = std::find_if(packers.begin(), packers.end(), [&](ShelfPacker& packer) {
            return packer.allocate(size.first, size.second).has_value();
        });
        if (placed == packers.end()) return false;
    }
    return true;
}

// The last of `shapes` halved, the longer side first, for as long as the rectangles still fit.
PixelRect TextureAtlas::smallestLastPage(std::vector<PixelRect> shapes,
                                         const std::vector<std::pair<int, int>>& sizes) {
    for (;;) {
        const PixelRect last = shapes.back();
        PixelRect halves[2] = {{0, 0, last.width, last.height / 2}, {0, 0, last.width / 2, last.height}};
        if (last.width > last.height) std::swap(halves[0], halves[1]);
        bool shrunk = false;
        for (const PixelRect& half : halves) {
            if (half.width < kSmallestPageSide || half.height < kSmallestPageSide) continue;
            shapes.back() = half;
            if (fitsOnPages(shapes, sizes)) {
                shrunk = true;
                break;
            }
            shapes.back() = last;
        }
        if (!shrunk) return shapes.back();
    }
}

// Places `width` x `height` on the first of `packers` with room, or on a page `addPage` adds (given
// the shape for it); the packer's index and the place, or nothing when even a fresh page is too small.
std::optional<std::pair<std::size_t, PixelRect>> TextureAtlas::placeForRepack(
    std::vector<ShelfPacker*>& packers, const std::function<void(const PixelRect&)>& addPage, int width,
    int height) const {
    for (std::size_t i = 0; i < packers.size(); ++i) {
        if (auto rect = packers[i]->allocate(width, height)) return std::pair{i, *rect};
    }
    addPage(shapeForRepack(packers.size(), width, height));
    if (auto rect = packers.back()->allocate(width, height)) return std::pair{packers.size() - 1, *rect};
    return std::nullopt;
}

// Every packed image laid out afresh, tall ones first, on fresh pages; done when that takes fewer
// pages or fewer bytes than now. The freed places on shelves of the wrong height that a screen
// change leaves behind are gone from a fresh layout. With a room given, the layout keeps a place
// free for an image of that size, and is done when it takes fewer bytes than adding the image now
// would.
bool TextureAtlas::compact(int roomWidth, int roomHeight) {
    const bool withRoom = roomWidth > 0 && roomHeight > 0;
    std::vector<Page*> old;
    std::uint64_t oldBytes = 0;
    for (auto& page : pages_) {
        if (!page->packer) continue;
        old.push_back(page.get());
        oldBytes += static_cast<std::uint64_t>(page->width) * page->height * 4;
    }
    if (old.empty() || (!withRoom && old.size() < 2)) return false;
    // What is laid out: the packed images, and the room (no entry) when asked for.
    struct Item {
        TextureId id;
        Entry* entry;
        int width, height;
    };
    std::vector<Item> items;
    for (auto& [id, entry] : entries_) {
        if (entry.page->packer) items.push_back({id, &entry, entry.rect.width, entry.rect.height});
    }
    std::uint64_t baseline = oldBytes;
    std::size_t pageLimit = old.size();
    if (withRoom) {
        const PixelRect largest = largestPackedPage();
        const int width = roomWidth + 2 * kBorder, height = roomHeight + 2 * kBorder;
        if (width > largest.width || height > largest.height) return false;  // it gets its own texture
        items.push_back({kNoTexture, nullptr, width, height});  // the room: no id, no entry
        baseline = bytesAfterAdding(roomWidth, roomHeight) - (bytes() - oldBytes);
        ++pageLimit;
    }
    // Equal shapes in the order of their ids, not of the hash map (which differs between C++
    // libraries), so every build packs the same pages.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.height != b.height) return a.height > b.height;
        if (a.width != b.width) return a.width > b.width;
        return a.id < b.id;
    });

    // The plan, on packers alone. ShelfPacker is deterministic, so the pages made after it place
    // every image where the plan did.
    std::vector<PixelRect> shapes;
    std::vector<std::unique_ptr<ShelfPacker>> scratch;
    std::vector<ShelfPacker*> planned;
    std::uint64_t newBytes = 0;
    const auto addScratch = [&](const PixelRect& shape) {
        shapes.push_back(shape);
        newBytes += static_cast<std::uint64_t>(shape.width) * shape.height * 4;
        scratch.push_back(std::make_unique<ShelfPacker>(shape.width, shape.height));
        scratch.back()->allocate(1 + 2 * kBorder, 1 + 2 * kBorder);  // the white texel, as on a page
        planned.push_back(scratch.back().get());
    };
    for (const Item& item : items) {
        if (!placeForRepack(planned, addScratch, item.width, item.height)) return false;
        if (shapes.size() > pageLimit) return false;
    }
    // A page after the first holds what overflowed it: it need only be as large as that.
    std::vector<std::pair<int, int>> sizes;
    for (const Item& item : items) sizes.emplace_back(item.width, item.height);
    if (shapes.size() > 1) {
        shapes.back() = smallestLastPage(shapes, sizes);
        newBytes = 0;
        for (const PixelRect& shape : shapes)
            newBytes += static_cast<std::uint64_t>(shape.width) * shape.height * 4;
    }
    if (withRoom ? newBytes >= baseline : shapes.size() >= old.size() && newBytes >= oldBytes) return false;

    GLint framebufferBefore = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebufferBefore);
    const bool readable = attachForCopy(*old.front());
    if (readable) {
        std::vector<Page*> fresh;
        std::vector<ShelfPacker*> packers;
        const auto addFresh = [&](const PixelRect& shape) {
            fresh.push_back(newPackedPage(shape));
            packers.push_back(&*fresh.back()->packer);
        };
        for (const PixelRect& shape : shapes) addFresh(shape);
        const Page* attached = old.front();
        std::optional<std::pair<std::size_t, PixelRect>> room;
        for (const Item& item : items) {
            const auto place = placeForRepack(packers, addFresh, item.width, item.height);
            if (!item.entry) {
                room = place;
                continue;
            }
            Entry* entry = item.entry;
            if (entry->page != attached) {
                attachForCopy(*entry->page);
                attached = entry->page;
            }
            Page* to = fresh[place->first];
            glBindTexture(GL_TEXTURE_2D, to->texture);
            glCopyTexSubImage2D(GL_TEXTURE_2D, 0, place->second.x, place->second.y, entry->rect.x,
                                entry->rect.y, entry->rect.width, entry->rect.height);
            entry->page = to;
            entry->rect = place->second;
            ++to->images;
        }
        if (room) packers[room->first]->release(room->second);  // free for the image that asked
    }
    // An old page left attached would outlive its deletion: a texture attached to a framebuffer
    // that is not bound stays alive, and with it a page's worth of memory.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebufferBefore));
    if (!readable) return false;
    for (Page* page : old) deletePage(page);
    return true;
}

// The page as the colour buffer of a framebuffer of our own, which glCopyTexSubImage2D reads.
bool TextureAtlas::attachForCopy(const Page& page) {
    if (copyUnsupported_) return false;
    if (!copyFramebuffer_) glGenFramebuffers(1, &copyFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, copyFramebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, page.texture, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
    log("texture atlas: this GPU cannot read a page through a framebuffer; pages are not compacted");
    copyUnsupported_ = true;
    return false;
}

void TextureAtlas::remove(TextureId id) {
    auto found = entries_.find(id);
    if (found == entries_.end()) return;
    Page* page = found->second.page;
    if (page->packer) page->packer->release(found->second.rect);
    entries_.erase(found);
    --page->images;
    // An empty page goes, except the last packed one: solid quads keep its white texel.
    bool lastPacked = page->packer && std::count_if(pages_.begin(), pages_.end(),
                                                    [](const auto& p) { return p->packer.has_value(); }) == 1;
    if (page->images == 0 && !lastPacked) deletePage(page);
}

const TextureAtlas::Page* TextureAtlas::pageOf(TextureId id) const {
    auto found = entries_.find(id);
    return found == entries_.end() ? nullptr : found->second.page;
}

const TextureAtlas::Page& TextureAtlas::whitePage() {
    for (auto& page : pages_) {
        if (page->packer) return *page;
    }
    return *newPackedPage(shapeForNewPage(1, 1));
}

void TextureAtlas::abandon() {
    entries_.clear();
    pages_.clear();
    copyFramebuffer_ = 0;
    densityChanged_ = false;
}

std::uint64_t TextureAtlas::bytes() const {
    std::uint64_t total = 0;
    for (const auto& page : pages_) total += static_cast<std::uint64_t>(page->width) * page->height * 4;
    return total;
}

// Follows add(): an image too large for a packed page gets a texture of its own, else the first page
// with room takes it, else a new page does.
std::uint64_t TextureAtlas::bytesAfterAdding(int width, int height) const {
    const std::uint64_t now = bytes();
    const int paddedWidth = width + 2 * kBorder, paddedHeight = height + 2 * kBorder;
    const PixelRect largest = largestPackedPage();
    if (paddedWidth > largest.width || paddedHeight > largest.height)
        return now + static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 4;
    for (const auto& page : pages_) {
        if (page->packer && page->packer->fits(paddedWidth, paddedHeight)) return now;
    }
    const PixelRect shape = shapeForNewPage(paddedWidth, paddedHeight);
    return now + static_cast<std::uint64_t>(shape.width) * static_cast<std::uint64_t>(shape.height) * 4;
}

}  // namespace engine
