// Internal to the engine: FreeType faces, loaded once per process and shared by every label.
// TrueType files come from the asset folder; system fonts are found by family name through
// fontconfig. Faces share their size state, so a user sets the size it needs before each use.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

class AssetLocator;

class FontCache {
  public:
    static FontCache& shared();
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    FT_Library library() const { return library_; }
    // The face of a TrueType file in the asset folder. A missing or unreadable file logs one line
    // (once per file) and gives the system's default face. Null only when no font exists at all.
    FT_Face assetFace(const AssetLocator& assets, const std::string& fileName);
    // The installed face that best matches `family` ("Arial"), else the default sans-serif face;
    // a substitute is logged once per family. Null only when no font exists at all.
    FT_Face systemFace(const std::string& family);

  private:
    FontCache();
    struct LoadedFace;
    // Null when the file cannot be read as a font (logged once). `faceIndex` picks a face of a collection.
    FT_Face faceAt(const std::string& path, int faceIndex);
    FT_Face defaultFace();
    bool fontconfigReady();

    FT_Library library_ = nullptr;
    enum class Fontconfig { NotStarted, Ready, Failed };
    Fontconfig fontconfig_ = Fontconfig::NotStarted;
    std::unordered_map<std::string, std::unique_ptr<LoadedFace>> byPath_;  // "path#index"; null = unusable
    std::unordered_map<std::string, FT_Face> byFamily_;
    std::unordered_set<std::string> reported_;  // missing asset fonts already logged
};

}  // namespace engine
