// Textures by image name, loaded once. Images are measured from their PNG header; pixels are decoded
// and uploaded only when the renderer wants them. A missing or corrupt image logs one line and yields
// a 64 x 64 magenta placeholder. After a lost GL context, reloadAll() uploads everything again.
//
// Images come in two sets of the same names: the 1x set in the asset folder (one pixel a point) and
// the 2x set in its "2x" folder (twice the pixels each way). The cache follows the view: the 2x set
// while the view shows more than 1.25 pixels per design point, else the 1x one. Either way a texture
// measures the same in points, so what the game places and hit-tests does not change with the set.
// An image the 2x set lacks falls back to its 1x version, logged once per image.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/geometry.h"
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
    Size size;         // points: the content size a sprite showing it takes
    Size pixels;       // the image's own size
    float density = 1; // pixels per point of the image (2 for one of the 2x set)
    TextureSlot slot;  // where the backend keeps it; id kNoTexture until uploaded
    bool placeholder = false;
};

class TextureCache {
  public:
    // `view` gives the pixels per point that choose the set; all three outlive the cache.
    TextureCache(const AssetLocator& assets, Renderer& renderer, const View& view);
    ~TextureCache();
    // Never null; the pointer stays valid for the cache's lifetime.
    const Texture* get(const std::string& imageName);
    // A texture made from pixels in memory (labels) of `density` pixels per point; replaces an
    // earlier one of the same key.
    const Texture* fromImage(const std::string& key, const Image& image, float density = 1);
    void release(const std::string& key);
    void reloadAll();
    // Switches to the set the view now asks for, reloading every image from it; nothing when the
    // set is already the right one. The engine calls this each frame; get() does too.
    void followView();
    // The set in use: 1 or 2.
    int density() const { return density_; }
    std::size_t count() const { return textures_.size(); }
    std::uint64_t bytesInUse() const;

  private:
    struct Found;
    std::optional<Found> locate(const std::string& name);
    void load(Texture& texture);
    void upload(Texture& texture);
    void measure(Texture& texture);
    void reload(bool memoryImagesToo);
    bool chooseSet();  // true when the set changed

    const AssetLocator& assets_;
    Renderer& renderer_;
    const View& view_;
    int density_ = 1;
    std::unordered_map<std::string, std::unique_ptr<Texture>> textures_;
    // Pixels of the fromImage() textures, kept so reloadAll() can upload them again.
    std::unordered_map<std::string, std::unique_ptr<Image>> memoryImages_;
    std::unordered_set<std::string> reportedFallbacks_;  // images whose missing 2x version was logged
};

}  // namespace engine
