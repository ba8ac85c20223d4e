/*
 * Paints full-view backdrops and adds rays or dice to a canvas the caller owns. The backdrops
 * cover the whole view, so they come first and the decoration goes over them. The seeds are passed
 * on to the wood and felt painters.
 */
#include "tools/artgen/scenery.h"

#include <cmath>
#include <numbers>

#include "tools/artgen/icons.h"
#include "tools/artgen/materials.h"

namespace artgen {

void paintTableBackdrop(Canvas& canvas, Rgba felt, std::uint32_t seed) {
    paintWood(
        canvas, [](cairo_t* c) { cairo_rectangle(c, 0, 0, kViewWidth, kViewHeight); }, 0, 0, kViewWidth,
        kViewHeight, palette::kWoodDark, seed);
    // The 14-point inset leaves the wood painted above showing as the frame.
    const auto inside = [](cairo_t* c) { roundedRect(c, 14, 14, kViewWidth - 28, kViewHeight - 28, 26); };
    paintFelt(canvas, inside, felt, seed + 1);
    innerShadow(canvas, inside, 30, rgb(0, 0, 0, 0.75));
    cairo_t* cr = canvas.cr();
    inside(cr);
    goldRim(cr, 14, kViewHeight - 14, 3);
    cairo_new_path(cr);
}

void paintEdgelessBackdrop(Canvas& canvas, Rgba felt, std::uint32_t seed) {
    const auto whole = [](cairo_t* c) { cairo_rectangle(c, 0, 0, kViewWidth, kViewHeight); };
    paintFelt(canvas, whole, felt, seed);
    innerShadow(canvas, whole, 60, rgb(0, 0, 0, 0.6));
}

void drawRays(Canvas& canvas, double cx, double cy, double radius, int count, Rgba color, double turn) {
    cairo_t* cr = canvas.cr();
    const double pi = std::numbers::pi;
    for (int i = 0; i < count; ++i) {
        const double a = turn + i * 2 * pi / count;
        // Half a ray's angle, so rays fill 45% of the circle: with 20 rays, one starts every 18
        // degrees and is 8.1 wide.
        const double half = pi / count * 0.45;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + radius * std::cos(a - half), cy + radius * std::sin(a - half));
        cairo_line_to(cr, cx + radius * std::cos(a + half), cy + radius * std::sin(a + half));
        cairo_close_path(cr);
    }
    fillWith(cr, radialGradient(cx, cy, 0, radius, {{0, color}, {1, withAlpha(color, 0)}}));
    cairo_new_path(cr);
}

void drawTiltedDie(Canvas& canvas, double cx, double cy, double size, int face, double angle) {
    // The die is drawn upright on its own canvas and turned as an image; 1.6 times the size leaves
    // room round it, so 52 gives 83 pixels.
    const int side = static_cast<int>(size * 1.6);
    Canvas die(side, side);
    drawDie(die, side / 2.0, side / 2.0, size, face);
    cairo_t* cr = canvas.cr();
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    // The offset puts the image's middle on the origin, so the die turns about (cx, cy).
    cairo_set_source_surface(cr, die.surface(), -side / 2.0, -side / 2.0);
    cairo_paint(cr);
    cairo_restore(cr);
}

}  // namespace artgen
