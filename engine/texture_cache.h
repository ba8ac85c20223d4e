// Textures by image name, loaded once. Images are measured from their PNG header; pixels are decoded
// and uploaded only when the renderer wants them. A missing or corrupt image logs one line and yields
// a 64 x 64 magenta placeholder. After a lost GL context, reloadAll() uploads everything again.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/geometry.h"
#include "engine/renderer.h"

namespace engine {

class AssetLocator;
struct Image;

struct Texture {
    std::string name;
    Size size;         // points (1 pixel = 1 point)
    TextureSlot slot;  // where the backend keeps it; id kNoTexture until uploaded
    bool placeholder = false;
};

class TextureCache {
  public:
    TextureCache(const AssetLocator& assets, Renderer& renderer);
    ~TextureCache();
    // Never null; the pointer stays valid for the cache's lifetime.
    const Texture* get(const std::string& imageName);
    // A texture made from pixels in memory (labels); replaces an earlier one of the same key.
    const Texture* fromImage(const std::string& key, const Image& image);
    void release(const std::string& key);
    void reloadAll();
    std::size_t count() const { return textures_.size(); }
    std::uint64_t bytesInUse() const;

  private:
    void upload(Texture& texture);

    const AssetLocator& assets_;
    Renderer& renderer_;
    std::unordered_map<std::string, std::unique_ptr<Texture>> textures_;
    // Pixels of the fromImage() textures, kept so reloadAll() can upload them again.
    std::unordered_map<std::string, std::unique_ptr<Image>> memoryImages_;
};

}  // namespace engine
