// Which decoder a file needs, from its signature, and reading image files from disk.
#include "engine/image.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "engine/image_codecs.h"
#include "engine/log.h"

namespace engine {
namespace {

// The PNG and WebP headers lie in a file's first 33 bytes.
constexpr std::size_t kHeaderBytes = 4 << 10;

// Up to `limit` bytes from the start of the file (all of it when limit is 0); nullopt with one log
// line when it cannot be opened or read. `whole` says whether the file ended within them.
std::optional<std::vector<std::uint8_t>> readFile(const std::string& path, std::size_t limit, bool& whole) {
    std::unique_ptr<std::FILE, codecs::FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        log("image: cannot open '%s'", path.c_str());
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[16 << 10];
    whole = false;
    while (limit == 0 || bytes.size() < limit) {
        const std::size_t wanted = limit == 0 ? sizeof buffer : std::min(sizeof buffer, limit - bytes.size());
        const std::size_t got = std::fread(buffer, 1, wanted, file.get());
        bytes.insert(bytes.end(), buffer, buffer + got);
        if (got < wanted) {
            if (std::ferror(file.get())) {
                log("image: cannot read '%s'", path.c_str());
                return std::nullopt;
            }
            whole = true;
            break;
        }
    }
    return bytes;
}

bool startsWith(std::span<const std::uint8_t> bytes, std::size_t at, std::string_view signature) {
    if (bytes.size() < at + signature.size()) return false;
    return std::equal(signature.begin(), signature.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                      [](char expected, std::uint8_t actual) { return static_cast<std::uint8_t>(expected) == actual; });
}

void logUnknown(const std::string& label) {
    log("image: '%s' is neither a PNG, a JPEG nor a WebP file", label.c_str());
}

}  // namespace

ImageFormat imageFormatOf(std::span<const std::uint8_t> bytes) {
    if (startsWith(bytes, 0, "\x89PNG\r\n\x1a\n")) return ImageFormat::Png;
    if (startsWith(bytes, 0, "\xff\xd8\xff")) return ImageFormat::Jpeg;
    if (startsWith(bytes, 0, "RIFF") && startsWith(bytes, 8, "WEBP")) return ImageFormat::WebP;
    return ImageFormat::Unknown;
}

std::optional<Image> decodeImage(std::span<const std::uint8_t> bytes, const std::string& label) {
    switch (imageFormatOf(bytes)) {
        case ImageFormat::Png: return codecs::decodePng(bytes, label);
        case ImageFormat::Jpeg: return codecs::decodeJpeg(bytes, label);
        case ImageFormat::WebP: return codecs::decodeWebp(bytes, label);
        case ImageFormat::Unknown: break;
    }
    logUnknown(label);
    return std::nullopt;
}

std::optional<Size> readImageSize(std::span<const std::uint8_t> bytes, const std::string& label) {
    switch (imageFormatOf(bytes)) {
        case ImageFormat::Png: return codecs::readPngSize(bytes, label);
        case ImageFormat::Jpeg: return codecs::readJpegSize(bytes, label);
        case ImageFormat::WebP: return codecs::readWebpSize(bytes, label);
        case ImageFormat::Unknown: break;
    }
    logUnknown(label);
    return std::nullopt;
}

std::optional<Image> loadImage(const std::string& path) {
    bool whole = false;
    const auto bytes = readFile(path, 0, whole);
    if (!bytes) return std::nullopt;
    return decodeImage(*bytes, path);
}

std::optional<Size> readImageSize(const std::string& path) {
    bool whole = false;
    auto bytes = readFile(path, kHeaderBytes, whole);
    if (!bytes) return std::nullopt;
    // A JPEG's frame header comes after its tables and whatever else the encoder put first: only
    // the whole file is sure to hold it.
    if (!whole && imageFormatOf(*bytes) == ImageFormat::Jpeg) {
        bytes = readFile(path, 0, whole);
        if (!bytes) return std::nullopt;
    }
    return readImageSize(*bytes, path);
}

namespace codecs {

bool checkSides(const char* format, const std::string& label, long long width, long long height) {
    if (width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide) return true;
    log("%s: '%s' is %lldx%lld: outside the 1-%d pixels a side we accept", format, label.c_str(), width, height,
        kMaxSide);
    return false;
}

}  // namespace codecs
}  // namespace engine
