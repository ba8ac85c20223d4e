// Internal to the engine: FreeType faces, loaded once per process and shared by every label.
// TrueType files come from the asset pack. A system font is first looked for in the pack under its
// family's name ("Arial Rounded MT Bold.ttf"); only desktop builds (FARKLE_SYSTEM_FONTS) then ask
// fontconfig for an installed one. Faces share their size state, so a user sets the size it needs
// before each use.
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
    // The pack's "<family>.ttf"; else the installed face that best matches `family`, else the
    // default sans-serif face (a substitute is logged once per family); without system fonts the
    // first font read from the pack stands in. Null only when no font exists at all.
    FT_Face systemFace(const AssetLocator& assets, const std::string& family);

  private:
    FontCache();
    struct LoadedFace;
    // Null when the file cannot be read as a font (logged once). `faceIndex` picks a face of a collection.
    FT_Face faceAt(const std::string& path, int faceIndex);
    FT_Face packFace(const AssetLocator& assets, const std::string& fileName);
    // Keeps the face of `bytes` under `key`; `label` names the font in the log line of a failure.
    FT_Face faceOf(const std::string& key, const std::string& label, std::vector<FT_Byte> bytes, int faceIndex);
    FT_Face defaultFace();
    bool fontconfigReady();

    FT_Library library_ = nullptr;
    enum class Fontconfig { NotStarted, Ready, Failed };
    Fontconfig fontconfig_ = Fontconfig::NotStarted;
    std::unordered_map<std::string, std::unique_ptr<LoadedFace>> byPath_;  // "path#index"; null = unusable
    std::unordered_map<std::string, FT_Face> byFamily_;
    FT_Face firstPackFace_ = nullptr;
    std::unordered_set<std::string> reported_;  // missing asset fonts already logged
};

}  // namespace engine
