// Structural similarity (SSIM) between two pictures of the same size: the mean over every 8 x 8
// window (every position) of the usual SSIM of the window, constants for 8-bit values. 1 = the same.
#pragma once

#include <vector>

#include "engine/image.h"

namespace image_quality {

// One channel of a picture, row by row.
struct Plane {
    int width = 0;
    int height = 0;
    std::vector<float> values;  // 0-255
};

// The mean SSIM of the two planes over the box [x0, x1) x [y0, y1) (clipped to both); a box smaller
// than a window is measured as one window of its own size. 0 for an empty box.
double meanSsim(const Plane& a, const Plane& b, int x0, int y0, int x1, int y1);
double meanSsim(const Plane& a, const Plane& b);

// Luminance (Rec. 601) of an RGBA image, alpha ignored.
Plane luminance(const engine::Image& image);
// Luminance times alpha: what the image adds to the screen.
Plane premultipliedLuminance(const engine::Image& image);
Plane alphaChannel(const engine::Image& image);

// How close `converted` is to `original`, the usual way: the mean SSIM of their luminance (times
// alpha) and, for an image with transparency, the lower of that and the alpha channel's. 0 when
// the sizes differ.
double visibleSsim(const engine::Image& original, const engine::Image& converted);

}  // namespace image_quality
