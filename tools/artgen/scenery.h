// Backdrops and decoration shared by the menu screens: the felt table in its wooden frame,
// sunburst rays and tilted dice.
#pragma once

#include <cstdint>

#include "tools/artgen/canvas.h"
#include "tools/artgen/palette.h"

namespace artgen {

inline constexpr int kViewWidth = 1136, kViewHeight = 640;  // the design area, in points = pixels

// A full-view felt table in a wooden frame.
void paintTableBackdrop(Canvas& canvas, Rgba felt, std::uint32_t seed);
// For a background that is scaled to cover the view (a 4:3 tablet shows only columns 141 to 995 of
// it, a 21:9 phone only rows 45 to 595): felt to the edges, darkening towards them, so no frame is
// cut off on one pair of sides and kept on the other.
void paintEdgelessBackdrop(Canvas& canvas, Rgba felt, std::uint32_t seed);
// Sunburst rays from (cx, cy), fading out at `radius`; `turn` in radians.
void drawRays(Canvas& canvas, double cx, double cy, double radius, int count, Rgba color, double turn = 0);
// A die turned by `angle` radians.
void drawTiltedDie(Canvas& canvas, double cx, double cy, double size, int face, double angle);

}  // namespace artgen
