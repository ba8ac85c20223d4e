// An ARGB image being drawn with cairo, and the pixel operations cairo lacks (blur, grain).
#pragma once

#include <cairo.h>

#include <cstdint>

namespace artgen {

class Canvas {
  public:
    // width, height in pixels (= design points); starts fully transparent.
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    int width() const { return width_; }
    int height() const { return height_; }

  private:
    int width_, height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// Gaussian-like blur (three box passes) of every channel; radius in pixels.
void blurSurface(cairo_surface_t* surface, int radius);

// Multiplies every pixel's colour by 1 +- amount with deterministic noise (felt and paper grain).
void addGrain(cairo_surface_t* surface, double amount, std::uint32_t seed);

}  // namespace artgen
