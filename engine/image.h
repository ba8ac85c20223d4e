// RGBA8 images, and the image files of the pack: PNG, JPEG or WebP, told apart by their first bytes
// (never by their names, so a pack may hold any of them under any name). Nothing throws: failures
// return nullopt / false and log one line.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/geometry.h"

namespace engine {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // RGBA8 (straight alpha), top row first, width * height * 4 bytes
};

enum class ImageFormat { Unknown, Png, Jpeg, WebP };

// The format the bytes begin as (their signature); Unknown for anything else.
ImageFormat imageFormatOf(std::span<const std::uint8_t> bytes);

// Decodes a whole PNG, JPEG or WebP file held in memory; a JPEG comes out opaque. `label` (a file
// or asset name) is what the log line names on failure.
std::optional<Image> decodeImage(std::span<const std::uint8_t> bytes, const std::string& label);
// The pixel size from the header alone: cheap when the pixels are not needed. Works on the file's
// first bytes as long as they hold the header.
std::optional<Size> readImageSize(std::span<const std::uint8_t> bytes, const std::string& label);

// The same for a file on disk; readImageSize(path) reads only the beginning of the file when it
// holds the header.
std::optional<Image> loadImage(const std::string& path);
std::optional<Size> readImageSize(const std::string& path);

// Always PNG (screenshots, references).
bool savePng(const std::string& path, const Image& image);

}  // namespace engine
