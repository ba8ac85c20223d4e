// Window sums come from summed-area tables, so a picture of millions of pixels is measured in a few
// passes over it, at every window position.
#include "tools/image_quality/ssim.h"

#include <algorithm>

namespace image_quality {
namespace {

constexpr int kWindow = 8;
// The two constants, 6.5025 and 58.5225, keep the quotient in meanSsim defined for black or flat
// windows, where means or variances are 0.
constexpr double kC1 = (0.01 * 255) * (0.01 * 255);
constexpr double kC2 = (0.03 * 255) * (0.03 * 255);

// Sums over [0, x) x [0, y) at (y * (width + 1) + x) of a box of the plane(s).
class SummedArea {
  public:
    template <typename Value>
    SummedArea(int width, int height, Value value) : stride_(width + 1), sums_(static_cast<std::size_t>(stride_) * (height + 1)) {
        for (int y = 0; y < height; ++y) {
            double row = 0;
            for (int x = 0; x < width; ++x) {
                row += value(x, y);
                // The cell above plus this row so far. For rows 1 2 and 3 4 the last cell is 3 + 7
                // = 10. Row 0 and column 0 stay zero, so box needs no special case at the edges.
                at(x + 1, y + 1) = at(x + 1, y) + row;
            }
        }
    }
    // The strips left of and above the box are taken off, and their shared corner, removed twice,
    // is added back. In the 2 x 2 example box(1, 1, 1, 1) is 10 - 4 - 3 + 1 = 4.
    double box(int x, int y, int w, int h) const { return at(x + w, y + h) - at(x, y + h) - at(x + w, y) + at(x, y); }

  private:
    double& at(int x, int y) { return sums_[static_cast<std::size_t>(y) * stride_ + x]; }
    double at(int x, int y) const { return sums_[static_cast<std::size_t>(y) * stride_ + x]; }
    // Must stay before sums_: members are initialised in declaration order, and the size of sums_
    // uses it.
    int stride_;
    std::vector<double> sums_;
};

}  // namespace

double meanSsim(const Plane& a, const Plane& b, int x0, int y0, int x1, int y1) {
    x0 = std::max(0, x0), y0 = std::max(0, y0);
    x1 = std::min({x1, a.width, b.width}), y1 = std::min({y1, a.height, b.height});
    const int width = x1 - x0, height = y1 - y0;
    // Past this point at least one window fits, so `windows` can't be 0 in the final division.
    if (width <= 0 || height <= 0) return 0;
    // Takes coordinates within the box and uses each plane's own width as its row length, so
    // planes of different widths line up at their top-left corners.
    const auto value = [x0, y0](const Plane& p, int x, int y) {
        return static_cast<double>(p.values[static_cast<std::size_t>(y + y0) * p.width + x + x0]);
    };
    const SummedArea sa(width, height, [&](int x, int y) { return value(a, x, y); });
    const SummedArea sb(width, height, [&](int x, int y) { return value(b, x, y); });
    const SummedArea saa(width, height, [&](int x, int y) { return value(a, x, y) * value(a, x, y); });
    const SummedArea sbb(width, height, [&](int x, int y) { return value(b, x, y) * value(b, x, y); });
    const SummedArea sab(width, height, [&](int x, int y) { return value(a, x, y) * value(b, x, y); });
    // A 5 x 20 box gets 5 x 8 windows at 13 positions, with n = 40.
    const int windowWidth = std::min(kWindow, width), windowHeight = std::min(kWindow, height);
    const double n = static_cast<double>(windowWidth) * windowHeight;
    double total = 0;
    long long windows = 0;
    for (int y = 0; y + windowHeight <= height; ++y) {
        for (int x = 0; x + windowWidth <= width; ++x) {
            const double ma = sa.box(x, y, windowWidth, windowHeight) / n;
            const double mb = sb.box(x, y, windowWidth, windowHeight) / n;
            // Mean of the squares less the square of the mean. Half 0 and half 255 gives 32512.5 -
            // 16256.25 = 16256.25.
            const double va = saa.box(x, y, windowWidth, windowHeight) / n - ma * ma;
            const double vb = sbb.box(x, y, windowWidth, windowHeight) / n - mb * mb;
            const double cov = sab.box(x, y, windowWidth, windowHeight) / n - ma * mb;
            // Equal windows make both factors 1. For two flat windows the second factor is kC2 /
            // kC2, so only brightness counts: 0 against 255 scores about 0.0001.
            total += ((2 * ma * mb + kC1) * (2 * cov + kC2)) / ((ma * ma + mb * mb + kC1) * (va + vb + kC2));
            ++windows;
        }
    }
    return total / static_cast<double>(windows);
}

double meanSsim(const Plane& a, const Plane& b) {
    return meanSsim(a, b, 0, 0, a.width, a.height);
}

// The weights add up to 1, so white stays 255. One value is pushed per four bytes, the order
// premultipliedLuminance relies on.
Plane luminance(const engine::Image& image) {
    Plane plane{image.width, image.height, {}};
    plane.values.reserve(image.pixels.size() / 4);
    for (std::size_t i = 0; i + 3 < image.pixels.size(); i += 4) {
        plane.values.push_back(static_cast<float>(0.299 * image.pixels[i] + 0.587 * image.pixels[i + 1] +
                                                  0.114 * image.pixels[i + 2]));
    }
    return plane;
}

Plane premultipliedLuminance(const engine::Image& image) {
    Plane plane = luminance(image);
    // Value i belongs to the pixel at byte i * 4, whose alpha is byte 3: luminance 200 at alpha
    // 128 becomes about 100.4.
    for (std::size_t i = 0; i < plane.values.size(); ++i) plane.values[i] *= static_cast<float>(image.pixels[i * 4 + 3]) / 255;
    return plane;
}

Plane alphaChannel(const engine::Image& image) {
    Plane plane{image.width, image.height, {}};
    plane.values.reserve(image.pixels.size() / 4);
    for (std::size_t i = 3; i < image.pixels.size(); i += 4) plane.values.push_back(image.pixels[i]);
    return plane;
}

double visibleSsim(const engine::Image& original, const engine::Image& converted) {
    if (original.width != converted.width || original.height != converted.height ||
        original.pixels.size() != converted.pixels.size())
        return 0;
    bool transparent = false;
    // The original alone decides whether alpha is scored; the search stops at its first pixel that
    // isn't opaque.
    for (std::size_t i = 3; i < original.pixels.size() && !transparent; i += 4) transparent = original.pixels[i] != 255;
    const double colour = meanSsim(premultipliedLuminance(original), premultipliedLuminance(converted));
    if (!transparent) return colour;
    // Black pixels have premultiplied luminance 0 at any alpha, so a change of their alpha shows
    // only in the second score.
    return std::min(colour, meanSsim(alphaChannel(original), alphaChannel(converted)));
}

}  // namespace image_quality
