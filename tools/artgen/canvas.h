// An ARGB image being drawn with cairo, and the pixel operations cairo lacks (blur, grain).
//
// Drawing is in points. A canvas has as many pixels per point as the drawing density of the thread
// that makes it (1 for the 1x pack, 2 for the 2x pack, any other for a measurement); cairo's device
// scale maps the points, so the art code never sees the density, and a canvas painted onto another
// keeps its size in points.
#pragma once

#include <cairo.h>

#include <cstdint>

namespace artgen {

// Pixels per point for the canvases the calling thread makes from now on (1 until set).
void setDrawingDensity(double pixelsPerPoint);
double drawingDensity();

class Canvas {
  public:
    // width, height in points; starts fully transparent.
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    int width() const { return width_; }  // points
    int height() const { return height_; }
    int pixelWidth() const;
    int pixelHeight() const;

  private:
    int width_, height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// Gaussian-like blur (three box passes) of every channel; radius in points (the surface's device
// scale gives its pixels).
void blurSurface(cairo_surface_t* surface, int radiusPoints);

// Multiplies every pixel's colour by 1 +- amount with deterministic noise (felt and paper grain);
// at a higher density the grain is finer, as a real cloth photographed closer.
void addGrain(cairo_surface_t* surface, double amount, std::uint32_t seed);

}  // namespace artgen
