#include "tools/artgen/format_choice.h"

#include <cstdio>
#include <functional>
#include <optional>
#include <string_view>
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

// A lossy WebP's setting as the report writes it: "quality 37", or "quality 37, best alpha filter".
struct WebpSetting {
    int quality = 0;
    AlphaFiltering alphaFiltering = AlphaFiltering::fast;
};
constexpr std::string_view kBestAlphaFilter = ", best alpha filter";

std::string describe(const WebpSetting& setting) {
    std::string text = "quality " + std::to_string(setting.quality);
    if (setting.alphaFiltering == AlphaFiltering::best) text += kBestAlphaFilter;
    return text;
}

std::optional<WebpSetting> parseWebpSetting(const std::string& text) {
    WebpSetting setting;
    int end = 0;
    if (std::sscanf(text.c_str(), "quality %d%n", &setting.quality, &end) != 1) return std::nullopt;
    if (setting.quality < 1 || setting.quality > kWebpSteps) return std::nullopt;
    const std::string_view rest = std::string_view(text).substr(static_cast<std::size_t>(end));
    if (rest == kBestAlphaFilter) {
        setting.alphaFiltering = AlphaFiltering::best;
    } else if (!rest.empty()) {
        return std::nullopt;
    }
    return setting;
}

std::string encodeLossyWebp(const engine::Image& drawing, const WebpSetting& setting) {
    return encodeLossyWebp(drawing, static_cast<float>(setting.quality), setting.alphaFiltering);
}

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

struct Passing {
    EncodedImage image;
    int step;
};

// The cheapest of `steps` settings (0 the cheapest, steps - 1 the finest) whose file keeps the
// likeness, with its step, or nothing when even the finest does not.
std::optional<Passing> cheapestPassing(const engine::Image& drawing, const char* format, int steps,
                                       const std::function<std::string(int)>& encode,
                                       const std::function<std::string(int)>& describe) {
    std::optional<Passing> best;
    int low = 0, high = steps - 1;
    while (low <= high) {
        const int middle = (low + high) / 2;
        std::string bytes = encode(middle);
        const double score = likeness(drawing, bytes);
        if (score >= kLeastLikeness) {
            best = Passing{{std::move(bytes), format, describe(middle), score}, middle};
            high = middle - 1;
        } else {
            low = middle + 1;
        }
    }
    return best;
}

std::optional<EncodedImage> cheapestJpeg(const engine::Image& drawing) {
    const auto scale = [](int step) { return kJpegCoarsestScale - step; };
    auto found = cheapestPassing(
        drawing, "JPEG", kJpegCoarsestScale - kJpegFinestScale + 1,
        [&](int step) { return encodeJpeg(drawing, scale(step)); },
        [&](int step) { return "scale " + std::to_string(scale(step)) + "%"; });
    if (!found) return std::nullopt;
    return std::move(found->image);
}

// The search runs with the fast alpha filter: the alpha plane is exact under either, so the
// likeness is the same. Trying every predictor pays only on some images (mostly transparent glows
// and the dice cups, up to a fifth smaller) and costs as much as the rest of their encoding, so it
// is kept, and recorded, only where it makes the file smaller.
std::optional<EncodedImage> cheapestWebp(const engine::Image& drawing, bool opaque) {
    const auto setting = [](int step) { return WebpSetting{step + 1, AlphaFiltering::fast}; };
    auto found = cheapestPassing(
        drawing, "WebP", kWebpSteps, [&](int step) { return encodeLossyWebp(drawing, setting(step)); },
        [&](int step) { return describe(setting(step)); });
    if (!found) return std::nullopt;
    EncodedImage& image = found->image;
    if (opaque) return std::move(image);
    const WebpSetting filtered{found->step + 1, AlphaFiltering::best};
    std::string bytes = encodeLossyWebp(drawing, filtered);
    if (!bytes.empty() && bytes.size() < image.bytes.size()) {
        image.bytes = std::move(bytes);
        image.settings = describe(filtered);
    }
    return std::move(image);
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
    } else if (const auto webp = choice.format == "WebP" ? parseWebpSetting(choice.settings) : std::nullopt) {
        out.bytes = encodeLossyWebp(drawing, *webp);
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
    const bool opaque = isOpaque(drawing);
    const auto webp = cheapestWebp(drawing, opaque);
    if (!opaque) {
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
