// The decoders behind decodeImage() and readImageSize(), one per format. Each takes the whole file
// in memory (or, for the size, its beginning), logs one line naming `label` on failure and returns
// nullopt. Internal to the engine.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>

#include "engine/geometry.h"
#include "engine/image.h"

namespace engine::codecs {

using Bytes = std::span<const std::uint8_t>;

// Far above any texture a phone uploads; guards the pixel buffer against absurd headers.
inline constexpr int kMaxSide = 16384;

// "name is 20000x4: larger than ..." when a side is out of range; true when the size is usable.
bool checkSides(const char* format, const std::string& label, long long width, long long height);

// Closes the file a std::unique_ptr<std::FILE, FileCloser> holds.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

std::optional<Image> decodePng(Bytes bytes, const std::string& label);
std::optional<Size> readPngSize(Bytes bytes, const std::string& label);

std::optional<Image> decodeJpeg(Bytes bytes, const std::string& label);
std::optional<Size> readJpegSize(Bytes bytes, const std::string& label);

std::optional<Image> decodeWebp(Bytes bytes, const std::string& label);
std::optional<Size> readWebpSize(Bytes bytes, const std::string& label);

}  // namespace engine::codecs
