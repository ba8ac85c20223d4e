#include "tools/artgen/canvas.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace artgen {

namespace {

thread_local double threadDensity = 1;

// Whole pixels covering the points: a fractional density rounds up rather than crop the art.
int pixelsFor(int points, double density) {
    return density == 1 ? points : static_cast<int>(std::ceil(points * density - 1e-9));
}

double deviceScale(cairo_surface_t* surface) {
    double x = 1, y = 1;
    cairo_surface_get_device_scale(surface, &x, &y);
    return x;
}

// One box pass along a line of `count` pixels, `stride` bytes apart, for the four channels.
void boxLine(std::uint8_t* first, int count, int stride, int radius, std::vector<int>& scratch) {
    scratch.resize(static_cast<std::size_t>(count) * 4);
    for (int i = 0; i < count; ++i) {
        for (int c = 0; c < 4; ++c) scratch[static_cast<std::size_t>(i) * 4 + c] = first[i * stride + c];
    }
    const int window = 2 * radius + 1;
    for (int c = 0; c < 4; ++c) {
        int sum = 0;
        for (int i = -radius; i <= radius; ++i)
            sum += scratch[static_cast<std::size_t>(std::clamp(i, 0, count - 1)) * 4 + c];
        for (int i = 0; i < count; ++i) {
            first[i * stride + c] = static_cast<std::uint8_t>(sum / window);
            const int leaving = std::clamp(i - radius, 0, count - 1);
            const int entering = std::clamp(i + radius + 1, 0, count - 1);
            sum += scratch[static_cast<std::size_t>(entering) * 4 + c] -
                   scratch[static_cast<std::size_t>(leaving) * 4 + c];
        }
    }
}

}  // namespace

void setDrawingDensity(double pixelsPerPoint) {
    threadDensity = pixelsPerPoint > 0 ? pixelsPerPoint : 1;
}

double drawingDensity() {
    return threadDensity;
}

// The 1x canvas sets no device scale at all, so the 1x pack is drawn exactly as it always was.
Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixelsFor(width, threadDensity),
                                          pixelsFor(height, threadDensity))),
      cr_(nullptr) {
    if (threadDensity != 1) cairo_surface_set_device_scale(surface_, threadDensity, threadDensity);
    cr_ = cairo_create(surface_);
}

int Canvas::pixelWidth() const {
    return cairo_image_surface_get_width(surface_);
}

int Canvas::pixelHeight() const {
    return cairo_image_surface_get_height(surface_);
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

void blurSurface(cairo_surface_t* surface, int radiusPoints) {
    const int radius = static_cast<int>(std::lround(radiusPoints * deviceScale(surface)));
    if (radius <= 0) return;
    cairo_surface_flush(surface);
    std::uint8_t* data = cairo_image_surface_get_data(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // Three passes of a third of the radius each approximate a Gaussian of that radius.
    const int passRadius = std::max(1, radius / 2);
    std::vector<int> scratch;
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < height; ++y) boxLine(data + y * stride, width, 4, passRadius, scratch);
        for (int x = 0; x < width; ++x) boxLine(data + x * 4, height, stride, passRadius, scratch);
    }
    cairo_surface_mark_dirty(surface);
}

void addGrain(cairo_surface_t* surface, double amount, std::uint32_t seed) {
    cairo_surface_flush(surface);
    std::uint8_t* data = cairo_image_surface_get_data(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> noise(-amount, amount);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = data + y * stride;
        for (int x = 0; x < width; ++x) {
            std::uint8_t* pixel = row + x * 4;
            const double factor = 1.0 + noise(random);
            // Premultiplied: colour channels may not exceed alpha (byte 3 in native little-endian ARGB).
            for (int c = 0; c < 3; ++c) {
                const double value = pixel[c] * factor;
                pixel[c] = static_cast<std::uint8_t>(std::clamp(value, 0.0, static_cast<double>(pixel[3])));
            }
        }
    }
    cairo_surface_mark_dirty(surface);
}

}  // namespace artgen
