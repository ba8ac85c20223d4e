// Compares a screenshot with its reference picture. Both are reduced to a quarter of their size
// (box filter) before the comparison, so references stay small and anti-aliasing noise does not
// matter; what is checked is that every part of the screen is where and what it should be.
//
//   farkle_image_diff ACTUAL.png REFERENCE.png           exit 0 when they match, 1 when not
//   farkle_image_diff ACTUAL.png REFERENCE.png --write   (re)write the reference from ACTUAL
//   farkle_image_diff FIRST.png SECOND.png --same        exit 0 when two screenshots (full size) are
//                                                        the same in every pixel, 1 when not
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/image.h"

namespace {

constexpr int kReduction = 4;
// A reduced pixel counts as different when a channel is off by more than this (0-255)...
constexpr int kChannelTolerance = 24;
// ...and the pictures match while at most this fraction of the reduced pixels differ.
constexpr double kDifferentFraction = 0.005;

engine::Image reduce(const engine::Image& in) {
    engine::Image out;
    out.width = in.width / kReduction;
    out.height = in.height / kReduction;
    out.pixels.resize(static_cast<std::size_t>(out.width * out.height * 4));
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                for (int dy = 0; dy < kReduction; ++dy) {
                    for (int dx = 0; dx < kReduction; ++dx) {
                        auto i = static_cast<std::size_t>(((y * kReduction + dy) * in.width + x * kReduction + dx) * 4 + c);
                        sum += in.pixels[i];
                    }
                }
                out.pixels[static_cast<std::size_t>((y * out.width + x) * 4 + c)] =
                    static_cast<std::uint8_t>(sum / (kReduction * kReduction));
            }
        }
    }
    return out;
}

// Two renderings that should be identical, not merely alike.
int compareExactly(const char* firstPath, const char* secondPath) {
    auto first = engine::loadImage(firstPath);
    auto second = engine::loadImage(secondPath);
    if (!first || !second) {
        std::fprintf(stderr, "cannot read %s\n", first ? secondPath : firstPath);
        return 1;
    }
    if (first->width != second->width || first->height != second->height) {
        std::fprintf(stderr, "size differs: %s %dx%d, %s %dx%d\n", firstPath, first->width, first->height,
                     secondPath, second->width, second->height);
        return 1;
    }
    long different = 0;
    for (std::size_t p = 0; p < first->pixels.size(); p += 4) {
        if (!std::equal(first->pixels.begin() + p, first->pixels.begin() + p + 4, second->pixels.begin() + p))
            ++different;
    }
    std::printf("%s and %s: %ld of %d pixels differ\n", firstPath, secondPath, different,
                first->width * first->height);
    return different == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: farkle_image_diff ACTUAL.png REFERENCE.png [--write | --same]\n");
        return 2;
    }
    if (argc > 3 && std::string(argv[3]) == "--same") return compareExactly(argv[1], argv[2]);
    auto actual = engine::loadImage(argv[1]);
    if (!actual) {
        std::fprintf(stderr, "cannot read the screenshot %s\n", argv[1]);
        return 1;
    }
    auto reduced = reduce(*actual);
    if (argc > 3 && std::string(argv[3]) == "--write") return engine::savePng(argv[2], reduced) ? 0 : 1;

    auto reference = engine::loadImage(argv[2]);
    if (!reference) {
        std::fprintf(stderr, "no reference picture %s (write it with --write after looking at %s)\n", argv[2], argv[1]);
        return 1;
    }
    if (reference->width != reduced.width || reference->height != reduced.height) {
        std::fprintf(stderr, "size differs: %dx%d reduced, reference %dx%d\n", reduced.width, reduced.height,
                     reference->width, reference->height);
        return 1;
    }
    long different = 0;
    for (std::size_t p = 0; p < reduced.pixels.size(); p += 4) {
        for (int c = 0; c < 4; ++c) {
            if (std::abs(int(reduced.pixels[p + c]) - int(reference->pixels[p + c])) > kChannelTolerance) {
                ++different;
                break;
            }
        }
    }
    double fraction = static_cast<double>(different) / (reduced.width * reduced.height);
    std::printf("%s: %.3f%% of the reduced pixels differ (limit %.3f%%)\n", argv[1], fraction * 100,
                kDifferentFraction * 100);
    return fraction <= kDifferentFraction ? 0 : 1;
}
