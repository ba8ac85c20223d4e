#include "engine/texture_cache.h"

#include "engine/assets.h"
#include "engine/image.h"
#include "engine/log.h"

namespace engine {
namespace {

constexpr int kPlaceholderSide = 64;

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

void makePlaceholder(Texture& texture) {
    texture.placeholder = true;
    texture.size = Size(kPlaceholderSide, kPlaceholderSide);
}

std::optional<std::string> locate(const AssetLocator& assets, const std::string& name) {
    auto path = assets.find(name);
    if (!path) log("missing image '%s': showing a placeholder", name.c_str());
    return path;
}

}  // namespace

TextureCache::TextureCache(const AssetLocator& assets, Renderer& renderer)
    : assets_(assets), renderer_(renderer) {}

TextureCache::~TextureCache() {
    if (renderer_.contextLost()) return;  // the backend has already forgotten every id
    for (const auto& [name, texture] : textures_) {
        if (texture->slot.id != kNoTexture) renderer_.destroyTexture(texture->slot.id);
    }
}

const Texture* TextureCache::get(const std::string& imageName) {
    if (auto it = textures_.find(imageName); it != textures_.end()) return it->second.get();
    auto texture = std::make_unique<Texture>();
    texture->name = imageName;
    if (renderer_.wantsPixels()) {
        upload(*texture);
    } else {
        // Nothing will look at the pixels: the header gives the size at a fraction of the cost.
        const auto path = locate(assets_, imageName);
        const auto size = path ? readPngSize(*path) : std::nullopt;  // readPngSize logs a corrupt file
        if (size) {
            texture->size = *size;
        } else {
            makePlaceholder(*texture);
        }
    }
    const Texture* result = texture.get();
    textures_.emplace(imageName, std::move(texture));
    return result;
}

// Decodes and uploads the texture's pixels (from memory, from its file, or the placeholder's); a file
// that has gone missing or is corrupt turns the texture into a placeholder.
void TextureCache::upload(Texture& texture) {
    if (auto memory = memoryImages_.find(texture.name); memory != memoryImages_.end()) {
        texture.slot = renderer_.createTexture(*memory->second);
        return;
    }
    std::optional<Image> image;
    if (!texture.placeholder) {
        if (const auto path = locate(assets_, texture.name)) image = loadPng(*path);  // logs a corrupt file
    }
    if (image) {
        texture.size = Size(static_cast<float>(image->width), static_cast<float>(image->height));
    } else {
        makePlaceholder(texture);
        image = placeholderImage();
    }
    texture.slot = renderer_.createTexture(*image);
}

const Texture* TextureCache::fromImage(const std::string& key, const Image& image) {
    auto& texture = textures_[key];
    if (!texture) {
        texture = std::make_unique<Texture>();
    } else if (texture->slot.id != kNoTexture) {
        renderer_.destroyTexture(texture->slot.id);
    }
    texture->name = key;
    texture->placeholder = false;
    texture->size = Size(static_cast<float>(image.width), static_cast<float>(image.height));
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

void TextureCache::reloadAll() {
    if (!renderer_.wantsPixels()) return;  // nothing was uploaded
    // After a real context loss the old ids are gone with the context; otherwise free them first.
    const bool oldIdsAlive = !renderer_.contextLost();
    for (auto& [name, texture] : textures_) {
        if (oldIdsAlive && texture->slot.id != kNoTexture) renderer_.destroyTexture(texture->slot.id);
        texture->slot = TextureSlot{};
        upload(*texture);
    }
}

std::uint64_t TextureCache::bytesInUse() const {
    std::uint64_t bytes = 0;
    for (const auto& [name, texture] : textures_) {
        if (texture->slot.id == kNoTexture) continue;
        bytes += static_cast<std::uint64_t>(texture->size.width) *
                 static_cast<std::uint64_t>(texture->size.height) * 4;
    }
    return bytes;
}

}  // namespace engine
