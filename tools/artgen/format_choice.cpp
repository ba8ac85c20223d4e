#include "tools/artgen/format_choice.h"

#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

#include "tools/artgen/image_encoding.h"
#include "tools/image_quality/ssim.h"

namespace artgen {
namespace {

// Likeness grows with quality, so a binary search over each encoder's setting finds the lowest
// that passes: JPEG's quantisation scale (larger is coarser) and WebP's quality.
constexpr int kJpegFinestScale = 2, kJpegCoarsestScale = 60;  // quality 99 to 70
constexpr int kWebpSteps = 100;                                // quality 1 to 100
constexpr int kPngLevel = 9;

bool isOpaque(const engine::Image& image) {
    for (std::size_t i = 3; i < image.pixels.size(); i += 4) {
        if (image.pixels[i] != 255) return false;
    }
    return true;
}

double likeness(const engine::Image& drawing, const std::string& bytes) {
    if (bytes.empty()) return 0;
    const auto decoded = engine::decodeImage(
        {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, "candidate");
    return decoded ? image_quality::visibleSsim(drawing, *decoded) : 0;
}

// The cheapest of `steps` settings (0 the cheapest, steps - 1 the finest) whose file keeps the
// likeness, or nothing when even the finest does not.
std::optional<EncodedImage> cheapestPassing(const engine::Image& drawing, const char* format, int steps,
                                            const std::function<std::string(int)>& encode,
                                            const std::function<std::string(int)>& describe) {
    std::optional<EncodedImage> best;
    int low = 0, high = steps - 1;
    while (low <= high) {
        const int middle = (low + high) / 2;
        std::string bytes = encode(middle);
        const double score = likeness(drawing, bytes);
        if (score >= kLeastLikeness) {
            best = EncodedImage{std::move(bytes), format, describe(middle), score};
            high = middle - 1;
        } else {
            low = middle + 1;
        }
    }
    return best;
}

std::optional<EncodedImage> cheapestJpeg(const engine::Image& drawing) {
    const auto scale = [](int step) { return kJpegCoarsestScale - step; };
    return cheapestPassing(
        drawing, "JPEG", kJpegCoarsestScale - kJpegFinestScale + 1,
        [&](int step) { return encodeJpeg(drawing, scale(step)); },
        [&](int step) { return "scale " + std::to_string(scale(step)) + "%"; });
}

std::optional<EncodedImage> cheapestWebp(const engine::Image& drawing) {
    return cheapestPassing(
        drawing, "WebP", kWebpSteps, [&](int step) { return encodeLossyWebp(drawing, static_cast<float>(step + 1)); },
        [&](int step) { return "quality " + std::to_string(step + 1); });
}

EncodedImage smallest(std::vector<EncodedImage> candidates) {
    EncodedImage* best = nullptr;
    for (EncodedImage& candidate : candidates) {
        if (candidate.bytes.empty()) continue;
        if (!best || candidate.bytes.size() < best->bytes.size()) best = &candidate;
    }
    return best ? std::move(*best) : EncodedImage{};
}

// The image encoded as `choice` says, when that is a setting of ours and the file still keeps the
// likeness (a JPEG only for an opaque image).
std::optional<EncodedImage> encodeAsRecorded(const engine::Image& drawing, const RecordedChoice& choice) {
    EncodedImage out{{}, choice.format, choice.settings, 1};
    int value = 0;
    char rest = 0;
    if (choice.settings == "lossless") {
        if (choice.format == "PNG") {
            out.bytes = encodePng(drawing, kPngLevel);
        } else if (choice.format == "WebP") {
            out.bytes = encodeLosslessWebp(drawing);
        }
        if (out.bytes.empty()) return std::nullopt;
        return out;
    }
    if (choice.format == "JPEG" && std::sscanf(choice.settings.c_str(), "scale %d%c", &value, &rest) == 2 &&
        rest == '%' && value >= kJpegFinestScale && value <= kJpegCoarsestScale && isOpaque(drawing)) {
        out.bytes = encodeJpeg(drawing, value);
    } else if (choice.format == "WebP" && std::sscanf(choice.settings.c_str(), "quality %d", &value) == 1 &&
               value >= 1 && value <= kWebpSteps) {
        out.bytes = encodeLossyWebp(drawing, static_cast<float>(value));
    } else {
        return std::nullopt;
    }
    out.likeness = likeness(drawing, out.bytes);
    if (out.likeness < kLeastLikeness) return std::nullopt;
    return out;
}

EncodedImage search(const engine::Image& drawing) {
    std::vector<EncodedImage> lossless;
    lossless.push_back({encodePng(drawing, kPngLevel), "PNG", "lossless", 1});
    lossless.push_back({encodeLosslessWebp(drawing), "WebP", "lossless", 1});
    const auto webp = cheapestWebp(drawing);
    if (!isOpaque(drawing)) {
        if (webp) lossless.push_back(*webp);
        return smallest(std::move(lossless));
    }
    const auto jpeg = cheapestJpeg(drawing);
    EncodedImage best = smallest(std::move(lossless));
    if (webp && webp->bytes.size() < best.bytes.size()) best = *webp;
    if (!jpeg) return best;
    // A JPEG a little larger than the lossy WebP still wins for its decoding speed; never a JPEG
    // larger than the lossless file.
    const bool large = static_cast<long long>(drawing.width) * drawing.height >= kFastDecodingFromPixels;
    const double allowance = best.settings == "lossless" || !large ? 1.0 : kJpegSizeAllowance;
    if (static_cast<double>(jpeg->bytes.size()) <= static_cast<double>(best.bytes.size()) * allowance) best = *jpeg;
    return best;
}

}  // namespace

EncodedImage chooseEncoding(const engine::Image& drawing, const RecordedChoice* recorded) {
    if (recorded) {
        if (auto again = encodeAsRecorded(drawing, *recorded)) return std::move(*again);
    }
    EncodedImage found = search(drawing);
    found.searched = true;
    return found;
}

}  // namespace artgen
