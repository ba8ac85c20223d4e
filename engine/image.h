// RGBA8 images and PNG files (libpng). Nothing throws: failures return false / nullopt and log.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/geometry.h"

namespace engine {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // RGBA8, top row first, width * height * 4 bytes
};

std::optional<Image> loadPng(const std::string& path);
std::optional<Size> readPngSize(const std::string& path);
// The same from a file's bytes (an asset read through the asset source); `label` names it in log
// lines. The size comes from the header alone: cheap when the pixels are not needed.
std::optional<Image> decodePng(const std::vector<std::uint8_t>& bytes, const std::string& label);
std::optional<Size> readPngSize(const std::vector<std::uint8_t>& bytes, const std::string& label);
bool savePng(const std::string& path, const Image& image);

}  // namespace engine
