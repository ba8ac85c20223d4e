// Shape and paint helpers on top of cairo: rounded shapes, gradients, soft shadows and glows.
#pragma once

#include <cairo.h>

#include <functional>
#include <initializer_list>

#include "tools/artgen/canvas.h"
#include "tools/artgen/palette.h"

namespace artgen {

struct Stop {
    double offset;
    Rgba color;
};

// Builds a path on the given context (used for shadows and glows, which draw it elsewhere).
using PathFn = std::function<void(cairo_t*)>;

void setColor(cairo_t* cr, Rgba color);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);
void circle(cairo_t* cr, double cx, double cy, double radius);
// A star with `points` tips, the first pointing up.
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points);

cairo_pattern_t* linearGradient(double x0, double y0, double x1, double y1,
                                std::initializer_list<Stop> stops);
cairo_pattern_t* radialGradient(double cx, double cy, double r0, double r1,
                                std::initializer_list<Stop> stops);
// Fills (and keeps) the current path with a gradient; the pattern is released.
void fillWith(cairo_t* cr, cairo_pattern_t* pattern);
void strokeWith(cairo_t* cr, cairo_pattern_t* pattern, double width);

// Paints the shape, blurred by `blur` pixels and moved by (dx, dy), under whatever is drawn next.
void softShadow(Canvas& canvas, const PathFn& shape, double blur, double dx, double dy, Rgba color);
// A soft coloured halo around the shape (a shadow without offset, drawn twice for strength).
void glow(Canvas& canvas, const PathFn& shape, double blur, Rgba color);

// Darkens the inside edge of the shape, as if it were sunk into the surface.
void innerShadow(Canvas& canvas, const PathFn& shape, double blur, Rgba color);

// Polished gold: the gradient for rims and outlines, from light top to dark bottom.
cairo_pattern_t* goldGradient(double top, double bottom);
// Strokes the current path (kept) as a two-tone gold rim of the given width.
void goldRim(cairo_t* cr, double top, double bottom, double width);

}  // namespace artgen
