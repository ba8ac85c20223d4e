// The pack's image encoders, from straight RGBA8 pixels (top row first) to the bytes of a file.
// Each returns an empty string when the library fails.
#pragma once

#include <string>

#include "engine/image.h"

namespace artgen {

// 8-bit PNG; an image with no transparent pixel goes out as RGB. `compressionLevel` is zlib's 0-9.
std::string encodePng(const engine::Image& image, int compressionLevel);
// Baseline JPEG (libjpeg-turbo), 4:2:0 chroma, optimised Huffman tables. `scale` is the percentage
// of the standard quantisation tables (1-400; quality 97 is 6, quality 90 is 20). The alpha
// channel is dropped.
std::string encodeJpeg(const engine::Image& image, int scale);
// How the encoder chooses the predictor of a lossy WebP's alpha plane: by an estimate (`fast`), or
// by compressing the plane with each of them and keeping the smallest (`best`, four times the
// alpha plane's work). The plane is exact either way: the decoded pixels are the same.
enum class AlphaFiltering { fast, best };
// Lossy WebP, quality 0-100; the alpha plane, when there is one, is kept exactly.
std::string encodeLossyWebp(const engine::Image& image, float quality, AlphaFiltering alphaFiltering);
// Lossless WebP.
std::string encodeLosslessWebp(const engine::Image& image);

}  // namespace artgen
