// Chooses each image's file format by measurement: every candidate is encoded, decoded again by the
// engine's own decoders and compared with the drawing (image_quality::visibleSsim); the smallest
// file a player cannot tell from the drawing wins.
//
// - Opaque images (the painted backgrounds): JPEG or lossy WebP at the lowest quality that keeps
//   the likeness, or PNG when neither does (flat art, where PNG is small anyway). JPEG is taken
//   for a large image while it is at most kJpegSizeAllowance times the WebP: it decodes four to five times faster
//   (a WebP at the quality grain needs decodes as slowly as the PNG), and that is most of a
//   screen's first frame.
// - Images with transparency: lossy WebP with an exact alpha plane, or lossless WebP / PNG, the
//   smallest of those that pass.
//
// With a recorded choice (recorded_choices.h) the image is encoded at that format and setting only,
// and kept when it still passes; the search runs only when it does not. Given the same drawing the
// encoders give the same bytes, so the pack is the same as a full search would make.
#pragma once

#include <string>

#include "engine/image.h"
#include "tools/artgen/recorded_choices.h"

namespace artgen {

// The least likeness (visible SSIM) a lossy file may have.
inline constexpr double kLeastLikeness = 0.98;
inline constexpr double kJpegSizeAllowance = 1.6;
// Images of at least this many pixels (the 2x backgrounds) decode slowly enough for the allowance;
// below it (the 1x set) the smaller file wins.
inline constexpr long long kFastDecodingFromPixels = 1'000'000;

struct EncodedImage {
    std::string bytes;      // the file; empty when every encoder failed
    std::string format;     // "JPEG", "WebP", "PNG"
    std::string settings;   // "quality 86", "quality 40, best alpha filter", "scale 6%", "lossless"
    double likeness = 1;    // visible SSIM against the drawing (1 for a lossless file)
    bool searched = false;  // chosen by the search, not taken from a recorded choice
};

// `recorded` may be null (no choice recorded for the image).
EncodedImage chooseEncoding(const engine::Image& drawing, const RecordedChoice* recorded);

}  // namespace artgen
