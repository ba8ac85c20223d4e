/*
 * Draws surfaces and widgets with cairo by stacking translucent layers: shadow first, then body
 * fill, highlights and rim, so each layer covers or tints the ones before it. A shape travels as a
 * function that traces its path, which lets the shadow, texture and clipping helpers trace the
 * same outline again. Felt and wood are painted on a temporary canvas and copied through the shape
 * as a clip; panels build on them, and titled panels add a ribbon on top. The cairo context and
 * its current path are shared between steps, and fillWith leaves the path in place, so a path must
 * be cleared before an unrelated one is traced.
 */
#include "tools/artgen/materials.h"

#include <cmath>
#include <numbers>
#include <random>

namespace artgen {

namespace {

// Paints the texture canvas onto the target, clipped to the shape.
void paintClipped(Canvas& target, const PathFn& shape, const Canvas& texture, double x, double y) {
    cairo_t* cr = target.cr();
    cairo_save(cr);
    // The clip takes the whole current path, so the caller must leave none pending on the target.
    // Clipping also consumes that path, and the restore then lifts the clip for later drawing.
    shape(cr);
    cairo_clip(cr);
    cairo_set_source_surface(cr, texture.surface(), x, y);
    cairo_paint(cr);
    cairo_restore(cr);
}

}  // namespace

void paintFelt(Canvas& canvas, const PathFn& shape, Rgba base, std::uint32_t seed) {
    // The texture is as large as the whole canvas and is laid at the origin, so the light centre
    // belongs to the canvas, not to the shape. On a 1000 x 500 canvas it lies at (500, 225), and a
    // shape in a corner gets only the darker part.
    Canvas felt(canvas.width(), canvas.height());
    cairo_t* cr = felt.cr();
    const double w = canvas.width();
    const double h = canvas.height();
    cairo_rectangle(cr, 0, 0, w, h);
    fillWith(cr, radialGradient(w * 0.5, h * 0.45, 0, std::hypot(w, h) * 0.6,
                                {{0, shade(base, 0.12)}, {0.6, base}, {1, shade(base, -0.45)}}));
    cairo_new_path(cr);
    addGrain(felt.surface(), 0.07, seed);
    paintClipped(canvas, shape, felt, 0, 0);
}

void paintWood(Canvas& canvas, const PathFn& shape, double x, double y, double w, double h, Rgba tone,
               std::uint32_t seed, bool vertical) {
    // Rounding up and adding 2 leaves a spare pixel around the box once the texture is placed at x
    // - 1, y - 1. For w = 100.4 the texture is 103 wide and reaches x + 102, so a soft or
    // fractional clip edge still finds wood beneath it.
    const int width = static_cast<int>(std::ceil(w)) + 2;
    const int height = static_cast<int>(std::ceil(h)) + 2;
    Canvas wood(width, height);
    cairo_t* cr = wood.cr();
    // Grain runs along the long axis of the texture; draw it horizontally and rotate for vertical.
    const double along = vertical ? height : width;
    const double across = vertical ? width : height;
    if (vertical) {
        // Together these map a point (u, v) to (width - v, u): the grain runs down the texture,
        // and the light edge at v = 0 ends up on the right.
        cairo_translate(cr, width, 0);
        cairo_rotate(cr, std::numbers::pi / 2);
    }
    cairo_rectangle(cr, 0, 0, along, across);
    fillWith(cr,
             linearGradient(0, 0, 0, across, {{0, shade(tone, 0.18)}, {0.5, tone}, {1, shade(tone, -0.25)}}));
    cairo_new_path(cr);
    // Each streak takes seven draws in a fixed order, as only one of the two colour branches runs.
    // Adding, removing or moving a draw changes the streaks that follow for the same seed.
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0, 1);
    // The count grows with the thickness so the density stays similar, and the 6 keeps thin pieces
    // from looking bare: across = 102 gives 34 + 6 = 40 streaks.
    const int lines = static_cast<int>(across / 3) + 6;
    for (int i = 0; i < lines; ++i) {
        const double y0 = unit(random) * across;
        const double amplitude = 1 + unit(random) * 3;
        const double wavelength = 80 + unit(random) * 200;
        const double phase = unit(random) * 6.28;
        cairo_move_to(cr, 0, y0);
        for (double t = 0; t <= along; t += 8)
            cairo_line_to(cr, t, y0 + amplitude * std::sin(t / wavelength * 6.28 + phase));
        const bool dark = unit(random) < 0.65;
        setColor(cr, dark ? withAlpha(shade(tone, -0.5), 0.10 + unit(random) * 0.18)
                          : withAlpha(shade(tone, 0.4), 0.06 + unit(random) * 0.10));
        cairo_set_line_width(cr, 0.6 + unit(random) * 1.6);
        cairo_stroke(cr);
    }
    // The grain goes on after the streaks so it covers them too, with a seed of its own.
    addGrain(wood.surface(), 0.05, seed + 1);
    paintClipped(canvas, shape, wood, x - 1, y - 1);
}

void drawPanel(Canvas& canvas, double x, double y, double w, double h, double radius, double border,
               Interior interior, std::uint32_t seed) {
    cairo_t* cr = canvas.cr();
    const auto outer = [=](cairo_t* c) { roundedRect(c, x, y, w, h, radius); };
    // The border must be less than half of both w and h, or the inner box has no positive size.
    const double ix = x + border, iy = y + border, iw = w - 2 * border, ih = h - 2 * border;
    // Shrinking the radius by less than the border keeps the inner corners visibly round: radius
    // 22 with border 16 gives 10.8. Radius 10 with the same border would give -1.2, so the floor
    // of 4 applies.
    const double innerRadius = std::max(4.0, radius - border * 0.7);
    const auto inner = [=](cairo_t* c) { roundedRect(c, ix, iy, iw, ih, innerRadius); };

    softShadow(canvas, outer, 10, 0, 6, rgb(0, 0, 0, 0.55));
    paintWood(canvas, outer, x, y, w, h, palette::kWood, seed);
    // Bevel: light top edge, dark bottom edge of the frame.
    outer(cr);
    fillWith(cr,
             linearGradient(0, y, 0, y + h,
                            {{0, rgb(255, 230, 190, 0.25)}, {0.5, rgb(0, 0, 0, 0)}, {1, rgb(0, 0, 0, 0.3)}}));
    // The bevel fill kept its path, so it is dropped before the outline is traced again for the
    // rim.
    cairo_new_path(cr);
    outer(cr);
    goldRim(cr, y, y + h, 3);
    cairo_new_path(cr);

    switch (interior) {
        case Interior::Felt:
            // Only felt uses the seed here. The offset keeps it apart from seed and seed + 1,
            // which the wood has already used.
            paintFelt(canvas, inner, palette::kFelt, seed + 7);
            break;
        case Interior::Cream: {
            inner(cr);
            fillWith(cr, linearGradient(0, iy, 0, iy + ih,
                                        {{0, palette::kCream}, {1, shade(palette::kParchment, -0.05)}}));
            cairo_new_path(cr);
            break;
        }
        case Interior::Dark:
            inner(cr);
            fillWith(cr, linearGradient(0, iy, 0, iy + ih, {{0, rgb(48, 30, 20)}, {1, rgb(26, 16, 10)}}));
            cairo_new_path(cr);
            break;
        case Interior::Velvet:
            inner(cr);
            fillWith(cr, radialGradient(ix + iw / 2, iy + ih * 0.4, 0, std::max(iw, ih) * 0.7,
                                        {{0, rgb(170, 40, 60)}, {1, rgb(80, 10, 26)}}));
            cairo_new_path(cr);
            break;
    }
    // The shadow falls on the finished interior, and the inner rim follows so that it is not
    // darkened.
    innerShadow(canvas, inner, 8, rgb(0, 0, 0, 0.55));
    inner(cr);
    goldRim(cr, iy, iy + ih, 2);
    cairo_new_path(cr);
}

void drawButtonBody(Canvas& canvas, double x, double y, double w, double h, double radius,
                    ButtonColor color) {
    cairo_t* cr = canvas.cr();
    const auto body = [=](cairo_t* c) { roundedRect(c, x, y, w, h, radius); };
    softShadow(canvas, body, 4, 0, 3, rgb(0, 0, 0, 0.5));
    body(cr);
    fillWith(cr, linearGradient(0, y, 0, y + h, {{0, color.light}, {0.45, color.base}, {1, color.dark}}));
    cairo_new_path(cr);
    // Gloss: a pale band over the upper half.
    roundedRect(cr, x + 4, y + 3, w - 8, h * 0.45, std::max(2.0, radius - 3));
    fillWith(cr, linearGradient(0, y, 0, y + h * 0.5,
                                {{0, rgb(255, 255, 255, 0.55)}, {1, rgb(255, 255, 255, 0.05)}}));
    cairo_new_path(cr);
    body(cr);
    goldRim(cr, y, y + h, 2.5);
    cairo_new_path(cr);
}

void drawRoundButton(Canvas& canvas, double cx, double cy, double radius, ButtonColor color) {
    cairo_t* cr = canvas.cr();
    const auto body = [=](cairo_t* c) { circle(c, cx, cy, radius); };
    softShadow(canvas, body, 4, 0, 3, rgb(0, 0, 0, 0.5));
    body(cr);
    // The light centre is half a radius from the middle, so 1.5 radii reach exactly to the far
    // lower right edge, where the dark stop lands.
    fillWith(cr, radialGradient(cx - radius * 0.3, cy - radius * 0.4, 0, radius * 1.5,
                                {{0, color.light}, {0.5, color.base}, {1, color.dark}}));
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, cx, cy - radius * 0.42);
    cairo_scale(cr, 1, 0.55);
    circle(cr, 0, 0, radius * 0.72);
    // Restoring the matrix keeps the flattened ellipse, since cairo's path is not part of the
    // saved state, and lets the gradient below use plain canvas coordinates. The ellipse spans
    // about 0.82 to 0.02 radii above the centre, so the gloss stays in the upper half.
    cairo_restore(cr);
    fillWith(cr, linearGradient(0, cy - radius, 0, cy,
                                {{0, rgb(255, 255, 255, 0.6)}, {1, rgb(255, 255, 255, 0.05)}}));
    cairo_new_path(cr);
    body(cr);
    goldRim(cr, cy - radius, cy + radius, 3);
    cairo_new_path(cr);
}

void drawLabelButton(Canvas& canvas, const std::string& label, ButtonColor color, double textSize) {
    const double w = canvas.width(), h = canvas.height();
    drawButtonBody(canvas, 3, 2, w - 6, h - 8, (h - 8) * 0.32, color);
    // The body is w - 6 wide, so this limit leaves 10 pixels on either side of the label.
    const TextStyle style = fitted(canvas.cr(), label, outlinedWhite(textSize), w - 26);
    // The centre is that of the body, not of the canvas: at h = 60 the body covers 2 to 54 and the
    // text sits at 28.
    drawText(canvas, label, w / 2, (h - 8) / 2 + 2, style);
}

void drawRibbon(Canvas& canvas, double cx, double cy, double w, double h, Rgba color) {
    cairo_t* cr = canvas.cr();
    const double left = cx - w / 2, right = cx + w / 2, top = cy - h / 2, bottom = cy + h / 2;
    // The tails reach beyond w and h, so the canvas needs room for them: a 260 x 44 ribbon spans
    // 326 across, and its tails end about 12 below the band.
    const double tail = h * 0.75, drop = h * 0.28;
    // Tails, behind the band and lower, with a notch cut into their ends.
    for (const int side : {-1, 1}) {
        const double edge = side < 0 ? left : right;
        const double outerX = edge + side * tail;
        // The tail starts 0.4 h inside the band's edge, so the band drawn later hides the join.
        // Multiplying by side mirrors the same points for the left and right tails.
        cairo_move_to(cr, edge - side * h * 0.4, top + drop);
        cairo_line_to(cr, outerX, top + drop);
        cairo_line_to(cr, outerX - side * h * 0.3, cy + drop);
        cairo_line_to(cr, outerX, bottom + drop);
        cairo_line_to(cr, edge - side * h * 0.4, bottom + drop);
        cairo_close_path(cr);
        fillWith(cr, linearGradient(0, top + drop, 0, bottom + drop,
                                    {{0, shade(color, -0.2)}, {1, shade(color, -0.5)}}));
        setColor(cr, rgb(40, 10, 5, 0.8));
        cairo_set_line_width(cr, 2);
        // This strokes the path that fillWith kept, then clears it, so the fold starts afresh.
        cairo_stroke(cr);
        // The fold where the band turns into the tail.
        cairo_move_to(cr, edge, bottom);
        cairo_line_to(cr, edge - side * h * 0.4, bottom + drop);
        cairo_line_to(cr, edge, bottom + drop);
        cairo_close_path(cr);
        setColor(cr, shade(color, -0.7));
        cairo_fill(cr);
    }
    const auto band = [=](cairo_t* c) {
        cairo_move_to(c, left, top);
        // Both long edges bow upwards by the same amount, keeping the band's thickness even. The
        // curve rises three quarters of the control offset, about 4.7 pixels for h = 52.
        cairo_curve_to(c, cx - w / 4, top - h * 0.12, cx + w / 4, top - h * 0.12, right, top);
        cairo_line_to(c, right, bottom);
        cairo_curve_to(c, cx + w / 4, bottom - h * 0.12, cx - w / 4, bottom - h * 0.12, left, bottom);
        cairo_close_path(c);
    };
    // Drawn after the tails so that the band's shadow falls on them.
    softShadow(canvas, band, 6, 0, 4, rgb(0, 0, 0, 0.45));
    band(cr);
    fillWith(cr, linearGradient(0, top, 0, bottom,
                                {{0, shade(color, 0.3)}, {0.5, color}, {1, shade(color, -0.35)}}));
    goldRim(cr, top, bottom, 3);
    cairo_new_path(cr);
}

void drawTitledPanel(Canvas& canvas, double x, double y, double w, double h, const std::string& title,
                     Interior interior, Rgba ribbonColor, std::uint32_t seed) {
    drawPanel(canvas, x, y, w, h, 22, 16, interior, seed);
    const TextStyle style = fitted(canvas.cr(), title, goldTitle(34), w * 0.55);
    // The width is measured with the fitted style, not the requested size. For w = 600 a title of
    // 200 gives a ribbon of 270, while one of 330 would need 400 and is held at 372.
    const double ribbonWidth = std::min(w * 0.62, textWidth(canvas.cr(), title, style) + 70);
    // The band starts 6 above y and bows higher still, so the canvas needs space above the panel.
    drawRibbon(canvas, x + w / 2, y + 20, ribbonWidth, 52, ribbonColor);
    drawText(canvas, title, x + w / 2, y + 18, style);
}

void drawWell(Canvas& canvas, double x, double y, double w, double h, double radius) {
    cairo_t* cr = canvas.cr();
    const auto shape = [=](cairo_t* c) { roundedRect(c, x, y, w, h, radius); };
    shape(cr);
    // The fill is slightly transparent, so the surface beneath tints the well.
    fillWith(cr, linearGradient(0, y, 0, y + h, {{0, rgb(20, 12, 8, 0.85)}, {1, rgb(50, 32, 20, 0.85)}}));
    cairo_new_path(cr);
    innerShadow(canvas, shape, 4, rgb(0, 0, 0, 0.7));
    shape(cr);
    setColor(cr, rgb(255, 220, 150, 0.35));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
}

}  // namespace artgen
