/*
 * Builds cairo paths, gradients and blurred effects for the art code. The path helpers add a
 * closed outline to the context's current path, and the fill and stroke helpers paint that path
 * and keep it for the next step. Shadows and glows take the shape as a function instead, because
 * they run it twice: once on the canvas to measure its box, then on a temporary layer that is
 * blurred and painted back. Gradients are handed to the caller, and fillWith or strokeWith
 * releases them.
 */
#include "tools/artgen/draw.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace artgen {

void setColor(cairo_t* cr, Rgba color) {
    cairo_set_source_rgba(cr, color.r, color.g, color.b, color.a);
}

// The radius is held to half the shorter side so that the corners cannot overlap: a 40 x 20 box
// with radius 14 gets 10. Cairo joins the four arcs with straight lines, which form the sides.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius) {
    const double r = std::min(radius, std::min(w, h) / 2);
    const double pi = std::numbers::pi;
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -pi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, pi / 2);
    cairo_arc(cr, x + r, y + h - r, r, pi / 2, pi);
    cairo_arc(cr, x + r, y + r, r, pi, 3 * pi / 2);
    cairo_close_path(cr);
}

void circle(cairo_t* cr, double cx, double cy, double radius) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, radius, 0, 2 * std::numbers::pi);
    cairo_close_path(cr);
}

// Tips and notches alternate: 5 points give 10 vertices, 36 degrees apart. The angle starts at -90
// degrees, which is up because y grows downwards.
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / points;
        const double r = (i % 2 == 0) ? outer : inner;
        cairo_line_to(cr, cx + r * std::cos(angle), cy + r * std::sin(angle));
    }
    cairo_close_path(cr);
}

namespace {
void addStops(cairo_pattern_t* pattern, std::initializer_list<Stop> stops) {
    for (const Stop& stop : stops) {
        cairo_pattern_add_color_stop_rgba(pattern, stop.offset, stop.color.r, stop.color.g, stop.color.b,
                                          stop.color.a);
    }
}
}  // namespace

cairo_pattern_t* linearGradient(double x0, double y0, double x1, double y1,
                                std::initializer_list<Stop> stops) {
    cairo_pattern_t* pattern = cairo_pattern_create_linear(x0, y0, x1, y1);
    addStops(pattern, stops);
    return pattern;
}

// Both circles share a centre, so the colours run evenly outwards from r0 to r1.
cairo_pattern_t* radialGradient(double cx, double cy, double r0, double r1,
                                std::initializer_list<Stop> stops) {
    cairo_pattern_t* pattern = cairo_pattern_create_radial(cx, cy, r0, cx, cy, r1);
    addStops(pattern, stops);
    return pattern;
}

// The context holds its own reference to the source, so the pattern can be released here; the
// caller must not use it again.
void fillWith(cairo_t* cr, cairo_pattern_t* pattern) {
    cairo_set_source(cr, pattern);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(pattern);
}

void strokeWith(cairo_t* cr, cairo_pattern_t* pattern, double width) {
    cairo_set_source(cr, pattern);
    cairo_set_line_width(cr, width);
    cairo_stroke_preserve(cr);
    cairo_pattern_destroy(pattern);
}

namespace {

// The shape's box in whole canvas points (whatever the canvas's current transform; the density's
// device scale lies below that), grown by `margin` and clipped to the canvas; empty when the shape
// lies outside it. Shadows and glows are blurred only inside this box.
struct PointBox {
    int x = 0, y = 0, width = 0, height = 0;
};

// The path is not part of what cairo_save keeps, so any path the caller had on the canvas is lost
// here.
PointBox shapeBox(Canvas& canvas, const PathFn& shape, double margin) {
    cairo_t* cr = canvas.cr();
    cairo_save(cr);
    cairo_new_path(cr);
    shape(cr);
    double x0, y0, x1, y1;
    cairo_path_extents(cr, &x0, &y0, &x1, &y1);
    cairo_new_path(cr);
    // The extents are in the shape's own coordinates. Under a rotation any corner can end up
    // outermost, so all four are transformed and the box starts inverted for the first one to set
    // it.
    double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
    for (const auto& [cornerX, cornerY] :
         {std::pair{x0, y0}, std::pair{x1, y0}, std::pair{x0, y1}, std::pair{x1, y1}}) {
        double x = cornerX, y = cornerY;
        cairo_user_to_device(cr, &x, &y);
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x);
        bottom = std::max(bottom, y);
    }
    cairo_restore(cr);
    PointBox box;
    // Rounding goes outwards: edges at 10.4 and 50.2 with margin 2 give x = 8 and a right side of
    // 53, so width 45. A shape beyond the canvas would give a negative size, which becomes 0.
    box.x = std::max(0, static_cast<int>(std::floor(left - margin)));
    box.y = std::max(0, static_cast<int>(std::floor(top - margin)));
    box.width = std::max(0, std::min(canvas.width(), static_cast<int>(std::ceil(right + margin))) - box.x);
    box.height = std::max(0, std::min(canvas.height(), static_cast<int>(std::ceil(bottom + margin))) - box.y);
    return box;
}

// Fills the shape into a layer the size of its box, blurs it and paints it `times` over the canvas;
// (dx, dy) are in canvas points.
void paintBlurred(Canvas& canvas, const PathFn& shape, double blur, double dx, double dy, Rgba color,
                  int times) {
    // The margin leaves room for the blur to fade out: at density 1, blur 6 spreads three passes
    // of 3 pixels, 9 in all, inside a margin of 14.
    const PointBox box = shapeBox(canvas, shape, blur * 2 + 2);
    if (box.width == 0 || box.height == 0) return;
    cairo_matrix_t transform;
    cairo_get_matrix(canvas.cr(), &transform);
    Canvas layer(box.width, box.height);
    // The shift is set before the canvas's transform, so it applies last, in canvas points, and
    // the shape lands at its canvas position less the box's origin.
    cairo_translate(layer.cr(), -box.x, -box.y);
    cairo_transform(layer.cr(), &transform);
    shape(layer.cr());
    setColor(layer.cr(), color);
    cairo_fill(layer.cr());
    blurSurface(layer.surface(), static_cast<int>(std::lround(blur)));
    cairo_save(canvas.cr());
    // The layer already contains the transform, so it is placed without one; otherwise the shape
    // would be scaled or turned twice.
    cairo_identity_matrix(canvas.cr());
    cairo_set_source_surface(canvas.cr(), layer.surface(), box.x + dx, box.y + dy);
    for (int i = 0; i < times; ++i) cairo_paint(canvas.cr());
    cairo_restore(canvas.cr());
}

}  // namespace

void softShadow(Canvas& canvas, const PathFn& shape, double blur, double dx, double dy, Rgba color) {
    paintBlurred(canvas, shape, blur, dx, dy, color, 1);
}

// Painting twice strengthens the faint parts most: coverage 0.5 becomes 1 - 0.5 * 0.5 = 0.75.
void glow(Canvas& canvas, const PathFn& shape, double blur, Rgba color) {
    paintBlurred(canvas, shape, blur, 0, 0, color, 2);
}

void innerShadow(Canvas& canvas, const PathFn& shape, double blur, Rgba color) {
    // A layer of the colour with the shape cut out, blurred, then painted inside the shape only.
    const PointBox box = shapeBox(canvas, shape, 2);
    if (box.width == 0 || box.height == 0) return;
    cairo_matrix_t transform;
    cairo_get_matrix(canvas.cr(), &transform);
    Canvas layer(box.width, box.height);
    cairo_t* cr = layer.cr();
    setColor(cr, color);
    cairo_paint(cr);
    cairo_translate(cr, -box.x, -box.y);
    cairo_transform(cr, &transform);
    shape(cr);
    // CLEAR erases whatever the source colour is, leaving a hole into which the blur then spreads
    // the surrounding colour.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr);
    // The blur repeats the layer's edge pixels beyond its border, so a thin rim of colour round
    // the shape is enough.
    blurSurface(layer.surface(), static_cast<int>(std::lround(blur)));
    cairo_t* target = canvas.cr();
    cairo_save(target);
    shape(target);
    cairo_clip(target);
    // The clip was fixed under the canvas's transform and does not move with this reset, which
    // must therefore come after it.
    cairo_identity_matrix(target);
    cairo_set_source_surface(target, layer.surface(), box.x, box.y);
    cairo_paint(target);
    cairo_restore(target);
}

cairo_pattern_t* goldGradient(double top, double bottom) {
    return linearGradient(0, top, 0, bottom,
                          {{0.0, palette::kGoldLight},
                           {0.3, palette::kGold},
                           {0.55, palette::kGoldDark},
                           {0.8, palette::kGold},
                           {1.0, shade(palette::kGoldDark, -0.2)}});
}

// The dark stroke is 2 wider than the gold, so 1 shows on either side as an outline. The path
// survives, so callers clear it before starting another shape.
void goldRim(cairo_t* cr, double top, double bottom, double width) {
    setColor(cr, rgb(60, 32, 6, 0.9));
    cairo_set_line_width(cr, width + 2);
    cairo_stroke_preserve(cr);
    strokeWith(cr, goldGradient(top, bottom), width);
}

}  // namespace artgen
