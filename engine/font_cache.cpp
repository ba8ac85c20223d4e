#include "engine/font_cache.h"

#if FARKLE_SYSTEM_FONTS
#include <fontconfig/fontconfig.h>
#endif

#include <strings.h>
#include <fstream>
#include <iterator>
#include <optional>

#include "engine/assets.h"
#include "engine/log.h"

namespace engine {
namespace {

#if FARKLE_SYSTEM_FONTS
// The generic family fontconfig resolves to the distribution's default (DejaVu Sans on Debian).
constexpr const char* kDefaultFamily = "sans-serif";

struct SystemMatch {
    std::string path;
    int faceIndex = 0;
    bool exactFamily = false;  // false when fontconfig picked a substitute
    std::string family;        // the family it picked
};

std::optional<SystemMatch> matchInstalledFont(const std::string& family) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!found) return std::nullopt;

    std::optional<SystemMatch> match;
    FcChar8* file = nullptr;
    if (FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch) {
        match.emplace();
        match->path = reinterpret_cast<const char*>(file);
        FcPatternGetInteger(found, FC_INDEX, 0, &match->faceIndex);
        FcChar8* name = nullptr;
        // A font lists its family under several names (translations); any of them counts.
        for (int i = 0; FcPatternGetString(found, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
            const char* text = reinterpret_cast<const char*>(name);
            if (i == 0) match->family = text;
            if (strcasecmp(text, family.c_str()) == 0) match->exactFamily = true;
        }
    }
    FcPatternDestroy(found);
    return match;
}

#endif

}  // namespace

struct FontCache::LoadedFace {
    std::vector<FT_Byte> bytes;  // FreeType reads the face from here for as long as it lives
    FT_Face face = nullptr;
    ~LoadedFace() {
        if (face) FT_Done_Face(face);
    }
};

FontCache& FontCache::shared() {
    static FontCache cache;
    return cache;
}

FontCache::FontCache() {
    if (FT_Init_FreeType(&library_) != 0) {
        log("fonts: FreeType could not start; labels show no text");
        library_ = nullptr;
    }
}

FontCache::~FontCache() {
    byPath_.clear();  // faces go before their library
    if (library_) FT_Done_FreeType(library_);
#if FARKLE_SYSTEM_FONTS
    if (fontconfig_ == Fontconfig::Ready) FcFini();  // frees its configuration (the leak checker looks)
#endif
}

#if FARKLE_SYSTEM_FONTS
// Started on first need: a program that only uses its own font files never reads the system's list.
bool FontCache::fontconfigReady() {
    if (fontconfig_ == Fontconfig::NotStarted) {
        fontconfig_ = FcInit() == FcTrue ? Fontconfig::Ready : Fontconfig::Failed;
        if (fontconfig_ == Fontconfig::Failed)
            log("fonts: fontconfig could not start; no system font is found");
    }
    return fontconfig_ == Fontconfig::Ready;
}
#endif

FT_Face FontCache::faceAt(const std::string& path, int faceIndex) {
    const std::string key = path + "#" + std::to_string(faceIndex);
    if (auto it = byPath_.find(key); it != byPath_.end()) return it->second ? it->second->face : nullptr;
    std::ifstream in(path, std::ios::binary);
    std::vector<FT_Byte> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) bytes.clear();
    return faceOf(key, path, std::move(bytes), faceIndex);
}

FT_Face FontCache::faceOf(const std::string& key, const std::string& label, std::vector<FT_Byte> bytes,
                          int faceIndex) {
    auto& entry = byPath_[key];
    if (!library_) return nullptr;
    auto loaded = std::make_unique<LoadedFace>();
    loaded->bytes = std::move(bytes);
    const bool opened =
        !loaded->bytes.empty() &&
        FT_New_Memory_Face(library_, loaded->bytes.data(), static_cast<FT_Long>(loaded->bytes.size()),
                           faceIndex, &loaded->face) == 0;
    if (!opened || !FT_IS_SCALABLE(loaded->face)) {
        log("fonts: cannot read '%s' as a scalable font", label.c_str());
        return nullptr;
    }
    entry = std::move(loaded);
    return entry->face;
}

FT_Face FontCache::defaultFace() {
    if (auto it = byFamily_.find(kDefaultFamily); it != byFamily_.end()) return it->second;
    FT_Face face = nullptr;
#if FARKLE_SYSTEM_FONTS
    if (const auto match = fontconfigReady() ? matchInstalledFont(kDefaultFamily) : std::nullopt)
        face = faceAt(match->path, match->faceIndex);
#endif
    // Without a system font, the game's own font is better than no text.
    if (!face && firstPackFace_) {
        log("fonts: no system font: using the first font read from the pack");
        face = firstPackFace_;
    }
    if (!face) log("fonts: no system font is installed; labels show no text");
    byFamily_[kDefaultFamily] = face;
    return face;
}

FT_Face FontCache::assetFace(const AssetLocator& assets, const std::string& fileName) {
    if (FT_Face face = packFace(assets, fileName)) return face;
    // An unreadable file has been logged as such.
    if (!assets.find(fileName) && reported_.insert(fileName).second)
        log("missing font '%s': using the system default font", fileName.c_str());
    return defaultFace();
}

// Null, without a log line, when the pack has no such font.
FT_Face FontCache::packFace(const AssetLocator& assets, const std::string& fileName) {
    const std::string key = assets.origin(fileName) + "#0";
    if (auto it = byPath_.find(key); it != byPath_.end()) return it->second ? it->second->face : nullptr;
    if (!assets.find(fileName)) return nullptr;
    auto bytes = assets.read(fileName);
    if (!bytes) return nullptr;
    FT_Face face = faceOf(key, fileName, std::vector<FT_Byte>(bytes->begin(), bytes->end()), 0);
    if (!firstPackFace_) firstPackFace_ = face;
    return face;
}

FT_Face FontCache::systemFace(const AssetLocator& assets, const std::string& family) {
    // The pack may carry the family itself, under its name: the same letters on every host.
    if (FT_Face face = packFace(assets, family + ".ttf")) return face;
    if (auto it = byFamily_.find(family); it != byFamily_.end()) return it->second;
    FT_Face face = nullptr;
#if FARKLE_SYSTEM_FONTS
    if (const auto match = fontconfigReady() ? matchInstalledFont(family) : std::nullopt) {
        face = faceAt(match->path, match->faceIndex);
        if (face && !match->exactFamily) {
            log("fonts: no '%s' installed: using '%s'", family.c_str(), match->family.c_str());
        }
    }
#else
    log("fonts: the pack has no '%s.ttf' and this build looks up no system font", family.c_str());
#endif
    if (!face) face = defaultFace();
    byFamily_[family] = face;
    return face;
}

}  // namespace engine
