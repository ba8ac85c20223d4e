#include "engine/texture_cache.h"

#include <cassert>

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

}  // namespace

int imageDensityFor(float pixelsPerPoint) {
    return pixelsPerPoint > kHighDensityFromPixelsPerPoint ? 2 : 1;
}

// A file of the image: the one of the set in use, or the 1x one standing in for it.
struct TextureCache::Found {
    std::string path;
    float density = 1;
};

TextureCache::TextureCache(const AssetLocator& assets, Renderer& renderer, const View& view)
    : assets_(assets), renderer_(renderer), view_(view) {}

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

const Texture* TextureCache::get(const std::string& imageName) {
    followView();
    if (auto it = textures_.find(imageName); it != textures_.end()) return it->second.get();
    auto texture = std::make_unique<Texture>();
    texture->name = imageName;
    load(*texture);
    const Texture* result = texture.get();
    textures_.emplace(imageName, std::move(texture));
    return result;
}

void TextureCache::load(Texture& texture) {
    if (renderer_.wantsPixels()) {
        upload(texture);
    } else {
        measure(texture);
    }
}

// Nothing will look at the pixels: the header gives the size at a fraction of the cost.
void TextureCache::measure(Texture& texture) {
    if (texture.placeholder) return;  // stays one: its miss has been logged
    const auto found = locate(texture.name);
    const auto size = found ? readPngSize(found->path) : std::nullopt;  // readPngSize logs a corrupt file
    if (size) {
        setPixels(texture, *size, found->density);
    } else {
        makePlaceholder(texture);
    }
}

// Decodes and uploads the texture's pixels (from memory, from its file, or the placeholder's); a file
// that has gone missing or is corrupt turns the texture into a placeholder, except that a corrupt
// 2x file gives way to the 1x one.
void TextureCache::upload(Texture& texture) {
    if (auto memory = memoryImages_.find(texture.name); memory != memoryImages_.end()) {
        texture.slot = renderer_.createTexture(*memory->second);
        return;
    }
    std::optional<Image> image;
    float density = 1;
    if (const auto found = texture.placeholder ? std::nullopt : locate(texture.name)) {
        image = loadPng(found->path);  // logs a corrupt file
        density = found->density;
        if (!image && density == 2) {
            if (const auto path = assets_.find(texture.name)) image = loadPng(*path);
            density = 1;
        }
    }
    if (image) {
        setPixels(texture, Size(static_cast<float>(image->width), static_cast<float>(image->height)), density);
    } else {
        makePlaceholder(texture);
        image = placeholderImage();
    }
    texture.slot = renderer_.createTexture(*image);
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
    if (released > 0 && renderer_.compactTextures()) {
        for (auto& [name, texture] : textures_) {
            if (texture->slot.id != kNoTexture) texture->slot = renderer_.slotOf(texture->slot.id);
        }
    }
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
    : cache_(&cache), texture_(cache.get(imageName)) {
    cache_->addHolder(texture_);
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

// Every texture (or every file's texture) made again from the set in use. After a real context loss
// the old ids are gone with the context; otherwise they are freed first.
void TextureCache::reload(bool memoryImagesToo) {
    const bool oldIdsAlive = !renderer_.contextLost();
    for (auto& [name, texture] : textures_) {
        if (!memoryImagesToo && memoryImages_.contains(name)) continue;
        if (oldIdsAlive && texture->slot.id != kNoTexture) renderer_.destroyTexture(texture->slot.id);
        texture->slot = TextureSlot{};
        load(*texture);
    }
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

std::uint64_t TextureCache::bytesInUse() const {
    std::uint64_t bytes = 0;
    for (const auto& [name, texture] : textures_) {
        if (texture->slot.id == kNoTexture) continue;
        bytes += static_cast<std::uint64_t>(texture->pixels.width) *
                 static_cast<std::uint64_t>(texture->pixels.height) * 4;
    }
    return bytes;
}

}  // namespace engine
