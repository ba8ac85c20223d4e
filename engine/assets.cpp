/*
 * Checks asset names and turns them into bytes. AssetLocator tests a name before it asks its
 * source, which is why FolderAssetSource can join the name to its root without a check of its own.
 * Lookups hand back the name and not a path, so the result can go straight into read(). A miss
 * travels up as nullopt.
 */
#include "engine/assets.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/log.h"

namespace engine {
namespace {

// Asset names are relative and stay inside the asset folder.
bool isSafeName(const std::string& name) {
    if (name.empty()) return false;
    const std::filesystem::path path(name);
    // On Windows "C:x" is not absolute but has a root, so both tests are needed.
    if (path.is_absolute() || path.has_root_path()) return false;
    // Compares whole components: "a/../b" is refused while "a..b.png" passes.
    for (const auto& part : path) {
        if (part == "..") return false;
    }
    return true;
}

}  // namespace

std::string FolderAssetSource::origin(const std::string& name) const {
    return root_.empty() ? name : root_ + "/" + name;
}

bool FolderAssetSource::contains(const std::string& name) const {
    std::error_code error;
    // The error_code overload does not throw, so a failed query counts as a miss, as does a
    // directory.
    return std::filesystem::is_regular_file(origin(name), error);
}

std::optional<std::vector<std::uint8_t>> FolderAssetSource::read(const std::string& name) const {
    if (!contains(name)) return std::nullopt;
    std::ifstream in(origin(name), std::ios::binary);
    std::vector<std::uint8_t> bytes;
    // An empty file gives an empty vector, which is a success and differs from nullopt.
    if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in.is_open() || in.bad()) {
        log("assets: cannot read '%s'", origin(name).c_str());
        return std::nullopt;
    }
    return bytes;
}

AssetLocator::AssetLocator(std::string root) : source_(std::make_shared<FolderAssetSource>(std::move(root))) {}

AssetLocator::AssetLocator(std::shared_ptr<const AssetSource> source) : source_(std::move(source)) {}

std::optional<std::string> AssetLocator::find(const std::string& name) const {
    if (!isSafeName(name)) {
        log("assets: refusing the name '%s' (empty, absolute or leaving the asset folder)", name.c_str());
        return std::nullopt;
    }
    if (!source_->contains(name)) return std::nullopt;
    return name;
}

std::optional<std::string> AssetLocator::findSound(const std::string& name) const {
    if (auto found = find(name)) return found;
    if (!isSafeName(name)) return std::nullopt;  // find() has said why
    // "sfx/roll.mp3" becomes "sfx/roll", then .ogg and .wav are tried in that order; .mp3 is
    // skipped because find() has already missed it.
    const std::string stem = std::filesystem::path(name).replace_extension().string();
    for (const char* extension : {".ogg", ".wav", ".mp3"}) {
        const std::string candidate = stem + extension;
        if (candidate == name) continue;
        if (auto found = find(candidate)) return found;
    }
    return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> AssetLocator::read(const std::string& name) const {
    if (!isSafeName(name)) {
        log("assets: refusing the name '%s' (empty, absolute or leaving the asset folder)", name.c_str());
        return std::nullopt;
    }
    return source_->read(name);
}

std::optional<std::string> AssetLocator::readText(const std::string& name) const {
    auto bytes = read(name);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

}  // namespace engine
