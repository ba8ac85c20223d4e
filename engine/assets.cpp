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
    if (path.is_absolute() || path.has_root_path()) return false;
    for (const auto& part : path) {
        if (part == "..") return false;
    }
    return true;
}

bool isRegularFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

}  // namespace

std::optional<std::string> AssetLocator::find(const std::string& name) const {
    if (!isSafeName(name)) {
        log("assets: refusing the name '%s' (empty, absolute or leaving the asset folder)", name.c_str());
        return std::nullopt;
    }
    std::string path = root_.empty() ? name : root_ + "/" + name;
    if (!isRegularFile(path)) return std::nullopt;
    return path;
}

std::optional<std::string> AssetLocator::findSound(const std::string& name) const {
    if (auto path = find(name)) return path;
    if (!isSafeName(name)) return std::nullopt;  // find() has said why
    const std::string stem = std::filesystem::path(name).replace_extension().string();
    for (const char* extension : {".ogg", ".wav", ".mp3"}) {
        const std::string candidate = stem + extension;
        if (candidate == name) continue;
        if (auto path = find(candidate)) return path;
    }
    return std::nullopt;
}

std::optional<std::string> AssetLocator::readText(const std::string& name) const {
    const auto path = find(name);
    if (!path) return std::nullopt;
    std::ifstream in(*path, std::ios::binary);
    std::string text;
    if (in) text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in.is_open() || in.bad()) {
        log("assets: cannot read '%s'", path->c_str());
        return std::nullopt;
    }
    return text;
}

}  // namespace engine
