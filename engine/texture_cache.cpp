#include "engine/texture_cache.h"

#include <algorithm>
#include <cassert>
#include <thread>
#include <utility>

#include "engine/assets.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/view.h"

namespace engine {
namespace {

constexpr int kPlaceholderSide = 64;
// Where the 2x set lives inside the asset folder.
constexpr const char* kHighDensityFolder = "2x/";

// Magenta: nobody draws game art in it, so a missing image is easy to spot on screen.
Image placeholderImage() {
    Image image;
    image.width = image.height = kPlaceholderSide;
    image.pixels.resize(static_cast<std::size_t>(kPlaceholderSide) * kPlaceholderSide * 4);
    for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
        image.pixels[i + 0] = 255;
        image.pixels[i + 1] = 0;
        image.pixels[i + 2] = 255;
        image.pixels[i + 3] = 255;
    }
    return image;
}

void setPixels(Texture& texture, Size pixels, float density) {
    texture.pixels = pixels;
    texture.density = density;
    texture.size = Size(pixels.width / density, pixels.height / density);
}

void makePlaceholder(Texture& texture) {
    texture.placeholder = true;
    setPixels(texture, Size(kPlaceholderSide, kPlaceholderSide), 1);
}

std::uint64_t pixelBytes(const Texture& texture) {
    return static_cast<std::uint64_t>(texture.pixels.width) *
           static_cast<std::uint64_t>(texture.pixels.height) * 4;
}

double mib(std::uint64_t bytes) {
    return static_cast<double>(bytes) / (1 << 20);
}

// One core stays the drawing thread's, which decodes too while it waits; three workers are as many as
// a screen's large images keep busy.
unsigned decodeWorkers() {
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp(cores > 1 ? cores - 1 : 1u, 1u, 3u);
}

}  // namespace

int imageDensityFor(float pixelsPerPoint) {
    return pixelsPerPoint > kHighDensityFromPixelsPerPoint ? 2 : 1;
}

// The asset of the image: the one of the set in use, or the 1x one standing in for it.
struct TextureCache::Found {
    std::string path;  // the asset's name
    float density = 1;
};

TextureCache::TextureCache(const AssetLocator& assets, Renderer& renderer, const View& view)
    : assets_(assets), renderer_(renderer), view_(view), decodeQueue_(decodeWorkers()) {}

TextureCache::~TextureCache() {
    if (renderer_.contextLost()) return;  // the backend has already forgotten every id
    for (const auto& [name, texture] : textures_) {
        if (texture->slot.id != kNoTexture) renderer_.destroyTexture(texture->slot.id);
    }
}

std::optional<TextureCache::Found> TextureCache::locate(const std::string& name) {
    if (density_ == 2) {
        if (auto path = assets_.find(kHighDensityFolder + name)) return Found{std::move(*path), 2};
    }
    auto path = assets_.find(name);
    if (!path) {
        if (reportedMissing_.insert(name).second)
            log("missing image '%s': showing a placeholder", name.c_str());
        return std::nullopt;
    }
    if (density_ == 2 && reportedFallbacks_.insert(name).second)
        log("image '%s' has no 2x version: drawing the 1x one", name.c_str());
    return Found{std::move(*path), 1};
}

std::optional<Size> TextureCache::sizeOf(const std::string& asset) const {
    const auto bytes = assets_.read(asset);
    return bytes ? readImageSize(*bytes, asset) : std::nullopt;
}

std::optional<Image> TextureCache::decode(const std::string& asset) {
    if (auto image = decodeQueue_.take(asset)) return image;
    const auto bytes = assets_.read(asset);
    return bytes ? decodeImage(*bytes, asset) : std::nullopt;
}

const Texture* TextureCache::get(const std::string& imageName) {
    return &entry(imageName);
}

Texture& TextureCache::entry(const std::string& imageName) {
    followView();
    if (auto it = textures_.find(imageName); it != textures_.end()) return *it->second;
    auto texture = std::make_unique<Texture>();
    texture->name = imageName;
    measure(*texture);
    Texture& result = *texture;
    textures_.emplace(imageName, std::move(texture));
    return result;
}

const TextureSlot& TextureCache::slotToDraw(Texture& drawn) {
    drawn.drawnInFrame = frame_;
    if (drawn.slot.id == kNoTexture && !drawn.refused && !drawn.fromMemory && renderer_.wantsPixels())
        upload(drawn);
    return drawn.slot;
}

// Nothing has drawn it yet: the header gives the size at a fraction of the cost of the pixels. A 2x
// file whose header is unreadable gives way to the 1x one, as it does when decoding.
void TextureCache::measure(Texture& texture) {
    if (texture.placeholder) return;  // stays one: its miss has been logged
    const auto found = locate(texture.name);
    std::optional<Size> size = found ? sizeOf(found->path) : std::nullopt;  // logs a corrupt file
    float density = found ? found->density : 1;
    if (!size && found && density == 2) {
        if (const auto path = assets_.find(texture.name)) size = sizeOf(*path);
        density = 1;
    }
    if (size) {
        setPixels(texture, *size, density);
    } else {
        makePlaceholder(texture);
    }
}

// Decodes and uploads the file's pixels (or the placeholder's); a file that has gone missing or is
// corrupt turns the texture into a placeholder, except that a corrupt 2x file gives way to the 1x
// one. An upload that would take the pages over the budget first lets go of what the running screen
// has not drawn.
void TextureCache::upload(Texture& texture) {
    std::optional<Image> image;
    float density = 1;
    texture.asset.clear();
    if (const auto found = texture.placeholder ? std::nullopt : locate(texture.name)) {
        // A 2x file that measuring found unreadable is not read again: the 1x one stands in.
        if (found->density == 1 || texture.density == 2) {
            image = decode(found->path);  // logs a corrupt file
            density = found->density;
            if (image) texture.asset = found->path;
        }
        if (!image && found->density == 2) {
            if (const auto path = assets_.find(texture.name)) {
                image = decode(*path);
                if (image) texture.asset = *path;
            }
            density = 1;
        }
    }
    if (image) {
        setPixels(texture, Size(static_cast<float>(image->width), static_cast<float>(image->height)), density);
    } else {
        makePlaceholder(texture);
        image = placeholderImage();
    }
    if (budget_ > 0 && renderer_.memoryAfterUpload(texture.pixels) > budget_) makeRoom(texture.pixels);
    texture.slot = renderer_.createTexture(*image);
    texture.refused = texture.slot.id == kNoTexture;  // the renderer has logged why
}

std::optional<std::string> TextureCache::assetToDecode(const Texture& texture) {
    if (texture.placeholder) return std::nullopt;
    const auto found = locate(texture.name);
    if (!found) return std::nullopt;
    if (found->density == 1 || texture.density == 2) return found->path;
    return assets_.find(texture.name);  // measuring found the 2x file unreadable
}

// The files are read here, on the drawing thread (an asset source may call into the host, which
// answers only there); the workers get the bytes.
void TextureCache::decodeAhead(const std::vector<const Texture*>& textures) {
    if (!decodeAhead_ || !renderer_.wantsPixels()) return;
    followView();  // the set the drawing will ask for
    for (const Texture* texture : textures) {
        if (!texture || texture->fromMemory || texture->refused || texture->slot.id != kNoTexture) continue;
        const auto asset = assetToDecode(*texture);
        if (!asset || decodeQueue_.holds(*asset)) continue;
        if (auto bytes = assets_.read(*asset)) {
            decodeQueue_.add(*asset, std::move(*bytes));
            aheadOrder_.push_back(texture->name);
        }
    }
}

std::uint64_t TextureCache::uploadAhead(std::uint64_t bytes, bool oldScreenShows) {
    std::uint64_t uploaded = 0;
    while (uploaded < bytes && aheadUploaded_ < aheadOrder_.size()) {
        const auto it = textures_.find(aheadOrder_[aheadUploaded_++]);
        if (it == textures_.end()) continue;  // released meanwhile
        Texture& texture = *it->second;
        if (texture.slot.id != kNoTexture || texture.refused) continue;
        // The old screen still shows: what it draws cannot make room, so the rest waits for the
        // frame that first draws the new one, as it would have without this.
        if (oldScreenShows && budget_ > 0 && renderer_.memoryAfterUpload(texture.pixels) > budget_) {
            --aheadUploaded_;
            break;
        }
        upload(texture);
        texture.drawnInFrame = frame_;
        uploaded += pixelBytes(texture);
    }
    return uploaded;
}

void TextureCache::dropDecodedAhead() {
    decodeQueue_.clear();
    aheadOrder_.clear();
    aheadUploaded_ = 0;
}

void TextureCache::setDecodeAhead(bool on) {
    decodeAhead_ = on;
    if (!on) dropDecodedAhead();
}

// First what the running screen has not drawn goes; if the image would still take a new page over
// the budget, the pages are laid out afresh around a place for it.
void TextureCache::makeRoom(Size pixels) {
    letGoOffScreen();
    if (renderer_.memoryAfterUpload(pixels) > budget_) compact(pixels);
}

// Only images not drawn since the running screen came up go, so no quad of this frame names them.
void TextureCache::letGoOffScreen() {
    if (renderer_.contextLost()) return;
    std::size_t count = 0;
    std::uint64_t bytes = 0;
    for (auto& [name, texture] : textures_) {
        if (texture->fromMemory || texture->slot.id == kNoTexture || texture->drawnInFrame >= screenSince_)
            continue;
        renderer_.destroyTexture(texture->slot.id);
        texture->slot = TextureSlot{};
        bytes += pixelBytes(*texture);
        ++count;
    }
    if (count == 0) return;
    compactPending_ = true;
    log("textures: let go of %zu images off screen (%.1f MiB) to keep within %.0f MiB", count, mib(bytes),
        mib(budget_));
}

// Gathering the pages rewrites them (some twenty milliseconds for a 2x screen's art in a software
// GPU): not in the frame that first shows a screen, which has its own uploads to make; the next one.
void TextureCache::endFrame() {
    if (compactPending_ && screenSince_ != frame_) {
        compactPending_ = false;
        compact(Size{});
    }
    ++frame_;
}

void TextureCache::compact(Size room) {
    if (!renderer_.compactTextures(room)) return;
    for (auto& [name, texture] : textures_) {
        if (texture->slot.id != kNoTexture) texture->slot = renderer_.slotOf(texture->slot.id);
    }
}

const Texture* TextureCache::fromImage(const std::string& key, const Image& image, float density) {
    auto& texture = textures_[key];
    if (!texture) {
        texture = std::make_unique<Texture>();
    } else if (texture->slot.id != kNoTexture) {
        renderer_.destroyTexture(texture->slot.id);
    }
    texture->name = key;
    texture->placeholder = false;
    texture->fromMemory = true;
    setPixels(*texture, Size(static_cast<float>(image.width), static_cast<float>(image.height)),
              density > 0 ? density : 1);
    texture->slot = TextureSlot{};
    memoryImages_.erase(key);
    if (renderer_.wantsPixels() && image.width > 0 && image.height > 0) {
        memoryImages_.emplace(key, std::make_unique<Image>(image));
        texture->slot = renderer_.createTexture(image);
    }
    return texture.get();
}

void TextureCache::release(const std::string& key) {
    const auto it = textures_.find(key);
    if (it == textures_.end()) return;
    if (it->second->slot.id != kNoTexture && !renderer_.contextLost())
        renderer_.destroyTexture(it->second->slot.id);
    textures_.erase(it);
    memoryImages_.erase(key);
}

std::size_t TextureCache::releaseUnused() {
    std::size_t released = 0;
    const bool idsAlive = !renderer_.contextLost();
    for (auto it = textures_.begin(); it != textures_.end();) {
        const Texture& texture = *it->second;
        if (texture.holders > 0 || texture.fromMemory) {
            ++it;
            continue;
        }
        if (idsAlive && texture.slot.id != kNoTexture) renderer_.destroyTexture(texture.slot.id);
        it = textures_.erase(it);
        ++released;
    }
    if (released > 0) compactPending_ = true;  // at the frame's end (endFrame)
    return released;
}

void TextureCache::addHolder(const Texture* texture) {
    const auto it = textures_.find(texture->name);
    const bool ours = it != textures_.end() && it->second.get() == texture;
    assert(ours && "TextureHold: not a texture of this cache");
    if (ours) ++it->second->holders;
}

void TextureCache::dropHolder(const Texture* texture) {
    const auto it = textures_.find(texture->name);
    const bool held = it != textures_.end() && it->second.get() == texture && it->second->holders > 0;
    assert(held && "TextureHold: let go of a texture it did not hold");
    if (held) --it->second->holders;
}

// ---- TextureHold --------------------------------------------------------------------------------

TextureHold::TextureHold(TextureCache& cache, const std::string& imageName)
    : cache_(&cache), texture_(&cache.entry(imageName)) {
    cache_->addHolder(texture_);
}

const TextureSlot& TextureHold::slotToDraw() const {
    static const TextureSlot none{};
    return texture_ ? cache_->slotToDraw(*texture_) : none;
}

TextureHold::TextureHold(TextureHold&& other) noexcept : cache_(other.cache_), texture_(other.texture_) {
    other.cache_ = nullptr;
    other.texture_ = nullptr;
}

TextureHold& TextureHold::operator=(TextureHold&& other) noexcept {
    if (this != &other) {
        reset();
        cache_ = other.cache_;
        texture_ = other.texture_;
        other.cache_ = nullptr;
        other.texture_ = nullptr;
    }
    return *this;
}

void TextureHold::reset() {
    if (cache_ && texture_) cache_->dropHolder(texture_);
    cache_ = nullptr;
    texture_ = nullptr;
}

// Every upload (or every file's) forgotten: the images from memory are uploaded again at once, the
// files are measured again from the set in use and uploaded when next drawn. After a real context
// loss the old ids are gone with the context; otherwise they are freed first.
void TextureCache::reload(bool memoryImagesToo) {
    dropDecodedAhead();  // of the other set, or to be read again
    const bool oldIdsAlive = !renderer_.contextLost();
    for (auto& [name, texture] : textures_) {
        const auto memory = memoryImages_.find(name);
        if (!memoryImagesToo && memory != memoryImages_.end()) continue;
        if (oldIdsAlive && texture->slot.id != kNoTexture) renderer_.destroyTexture(texture->slot.id);
        texture->slot = TextureSlot{};
        texture->refused = false;
        if (memory != memoryImages_.end()) {
            texture->slot = renderer_.createTexture(*memory->second);
        } else if (!texture->fromMemory) {
            measure(*texture);
        }
    }
    compactPending_ = false;
}

void TextureCache::reloadAll() {
    if (!renderer_.wantsPixels()) return;  // nothing was uploaded
    chooseSet();
    reload(true);
}

void TextureCache::followView() {
    if (chooseSet()) reload(false);
}

bool TextureCache::chooseSet() {
    const int wanted = imageDensityFor(view_.scaleX());
    if (wanted == density_) return false;
    density_ = wanted;
    renderer_.setImageDensity(wanted);
    return true;
}

std::vector<std::string> TextureCache::uploadedAssets() const {
    std::vector<std::string> assets;
    for (const auto& [name, texture] : textures_) {
        if (texture->slot.id != kNoTexture && !texture->asset.empty()) assets.push_back(texture->asset);
    }
    return assets;
}

std::uint64_t TextureCache::bytesInUse() const {
    std::uint64_t bytes = 0;
    for (const auto& [name, texture] : textures_) {
        if (texture->slot.id != kNoTexture) bytes += pixelBytes(*texture);
    }
    return bytes;
}

}  // namespace engine
