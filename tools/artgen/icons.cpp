/*
 * Builds each picture from cairo paths painted back to front, with measures given as fractions of
 * the size or radius so that they scale together. The current path on the canvas's context is the
 * state to watch: it survives fillWith, so the code either strokes the same outline next or clears
 * it with cairo_new_path before starting another shape. The drawing functions may leave their
 * colour and line width set on the context. drawDie picks a pip table and hands it to drawPips,
 * while the path functions at the end only append an outline and leave the painting to the caller.
 */
#include "tools/artgen/icons.h"

#include <cmath>
#include <numbers>

#include "tools/artgen/text.h"

namespace artgen {

namespace {

constexpr double kPi = std::numbers::pi;

// Pip centres of a face on a 3 x 3 grid, in units of the pip spacing (-1, 0, 1).
struct Pip {
    // y grows downwards as in cairo, so {1, -1} is the top right pip and {-1, 1} the bottom left.
    int x, y;
};
constexpr Pip kFace1[] = {{0, 0}};
constexpr Pip kFace2[] = {{1, -1}, {-1, 1}};
constexpr Pip kFace3[] = {{1, -1}, {0, 0}, {-1, 1}};
constexpr Pip kFace4[] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
constexpr Pip kFace5[] = {{-1, -1}, {1, -1}, {0, 0}, {-1, 1}, {1, 1}};
constexpr Pip kFace6[] = {{-1, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {1, 1}};

// N is deduced from the table passed in, so the pip count needs no argument of its own and the
// single pip of face 1 can be drawn larger.
template <std::size_t N>
void drawPips(cairo_t* cr, double cx, double cy, double size, const Pip (&pips)[N], Rgba color) {
    // With size 100 the outer pips sit 27 from the centre with a radius of 9.2, so they reach 36.2
    // of the 50 to the edge.
    const double spacing = size * 0.27;
    const double radius = size * (N == 1 ? 0.12 : 0.092);
    for (const Pip& pip : pips) {
        const double px = cx + pip.x * spacing, py = cy + pip.y * spacing;
        circle(cr, px, py, radius);
        fillWith(cr, radialGradient(px - radius * 0.3, py - radius * 0.3, 0, radius * 1.2,
                                    {{0, shade(color, 0.35)}, {0.7, color}, {1, shade(color, -0.4)}}));
        // cairo_arc joins its start to the current point with a line, so the disc's path has to go
        // first or the highlight would gain a stray stroke.
        cairo_new_path(cr);
        // A faint highlight on the lower rim of each hollow.
        cairo_arc(cr, px, py, radius * 0.85, 0.2 * kPi, 0.8 * kPi);
        setColor(cr, rgb(255, 255, 255, 0.35));
        cairo_set_line_width(cr, std::max(0.8, size * 0.012));
        cairo_stroke(cr);
    }
}

}  // namespace

void drawDie(Canvas& canvas, double cx, double cy, double size, int face, const DieLook& look) {
    cairo_t* cr = canvas.cr();
    const double x = cx - size / 2, y = cy - size / 2, radius = size * 0.2;
    // Takes the context as a parameter so that one outline serves the shadow, the fill and the
    // final stroke.
    const auto body = [=](cairo_t* c) { roundedRect(c, x, y, size, size, radius); };
    if (look.shadow) softShadow(canvas, body, size * 0.06, 0, size * 0.05, rgb(0, 0, 0, 0.55));
    const bool joker = face == 7;
    const Rgba top = joker ? rgb(168, 96, 224) : look.top;
    const Rgba bottom = joker ? rgb(86, 34, 138) : look.bottom;
    body(cr);
    fillWith(cr, linearGradient(x, y, x + size * 0.4, y + size,
                                {{0, top}, {0.55, shade(top, -0.04)}, {1, bottom}}));
    cairo_new_path(cr);
    // Bevel: a lighter inner face over the rounded edge.
    roundedRect(cr, x + size * 0.07, y + size * 0.06, size * 0.86, size * 0.84, radius * 0.8);
    // The gradient spans the whole die, not the inset face, so the white has nearly faded out at
    // the face's lower edge. For size 100 the face leaves 7 at each side, 6 above and 10 below.
    fillWith(
        cr, linearGradient(0, y, 0, y + size, {{0, rgb(255, 255, 255, 0.55)}, {1, rgb(255, 255, 255, 0.0)}}));
    cairo_new_path(cr);
    // The outline is laid again because the bevel replaced the path; stroking it last keeps the
    // border on top of both fills. Below a size of about 45 the line stays 1 unit wide.
    body(cr);
    setColor(cr, joker ? rgb(50, 10, 80, 0.9) : rgb(60, 40, 30, 0.55));
    cairo_set_line_width(cr, std::max(1.0, size * 0.022));
    cairo_stroke(cr);

    switch (face) {
        case 1:
            // Face 1 has a fixed red pip and ignores look.pip.
            drawPips(cr, cx, cy, size, kFace1, rgb(196, 30, 36));
            break;
        case 2:
            drawPips(cr, cx, cy, size, kFace2, look.pip);
            break;
        case 3:
            drawPips(cr, cx, cy, size, kFace3, look.pip);
            break;
        case 4:
            drawPips(cr, cx, cy, size, kFace4, look.pip);
            break;
        case 5:
            drawPips(cr, cx, cy, size, kFace5, look.pip);
            break;
        case 6:
            drawPips(cr, cx, cy, size, kFace6, look.pip);
            break;
        // Every value outside 1-6 gets the star and the J, but the purple body above is tied to
        // exactly 7.
        default: {
            starPath(cr, cx, cy + size * 0.02, size * 0.4, size * 0.19, 5);
            fillWith(cr, linearGradient(
                             0, cy - size * 0.4, 0, cy + size * 0.4,
                             {{0, palette::kGoldLight}, {0.5, palette::kGold}, {1, palette::kGoldDark}}));
            setColor(cr, rgb(60, 20, 0));
            cairo_set_line_width(cr, std::max(1.0, size * 0.025));
            cairo_stroke(cr);
            TextStyle letter = inkText(size * 0.3);
            letter.fill = rgb(86, 20, 130);
            drawText(canvas, "J", cx, cy + size * 0.04, letter);
            break;
        }
    }
}

void drawChip(Canvas& canvas, double cx, double cy, double radius, Rgba color) {
    cairo_t* cr = canvas.cr();
    softShadow(
        canvas, [=](cairo_t* c) { circle(c, cx, cy, radius); }, radius * 0.12, 0, radius * 0.1,
        rgb(0, 0, 0, 0.5));
    circle(cr, cx, cy, radius);
    fillWith(cr, radialGradient(cx - radius * 0.3, cy - radius * 0.3, 0, radius * 1.4,
                                {{0, shade(color, 0.25)}, {1, shade(color, -0.35)}}));
    cairo_new_path(cr);
    // Edge inserts.
    for (int i = 0; i < 8; ++i) {
        const double a0 = i * kPi / 4 - 0.17, a1 = i * kPi / 4 + 0.17;
        cairo_arc(cr, cx, cy, radius * 0.97, a0, a1);
        cairo_arc_negative(cr, cx, cy, radius * 0.72, a1, a0);
        cairo_close_path(cr);
    }
    setColor(cr, rgb(255, 250, 240));
    cairo_fill(cr);
    circle(cr, cx, cy, radius * 0.62);
    fillWith(cr,
             radialGradient(cx, cy - radius * 0.2, 0, radius * 0.7, {{0, shade(color, 0.35)}, {1, color}}));
    setColor(cr, rgb(255, 255, 255, 0.85));
    cairo_set_line_width(cr, std::max(1.0, radius * 0.06));
    // Clears any dash pattern left on the context, so that this ring and the rim below are solid
    // lines.
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_stroke(cr);
    circle(cr, cx, cy, radius);
    setColor(cr, rgb(0, 0, 0, 0.5));
    cairo_set_line_width(cr, std::max(1.0, radius * 0.05));
    cairo_stroke(cr);
}

// Chips are painted from the bottom up, each one thickness higher, so that an upper chip covers
// the top of the one beneath. A count of zero or less draws nothing.
void drawChipStack(Canvas& canvas, double cx, double cy, double radius, int count, Rgba color) {
    cairo_t* cr = canvas.cr();
    const double thickness = radius * 0.2;
    for (int i = 0; i < count; ++i) {
        const double y = cy - i * thickness;
        cairo_save(cr);
        cairo_translate(cr, cx, y);
        cairo_scale(cr, 1, 0.45);
        // The offset is divided by the vertical scale to cancel it: for radius 100 the thickness
        // is 20, and 44.4 * 0.45 puts the lower ellipse 20 below the top face.
        circle(cr, 0, thickness / 0.45, radius);
        // cairo keeps the flattened ellipse when the matrix is restored. The fill and stroke that
        // follow then work in plain canvas units.
        cairo_restore(cr);
        setColor(cr, shade(color, -0.45));
        cairo_fill(cr);
        // Spans the widest points of the lower and upper ellipses, giving the chip straight sides.
        cairo_rectangle(cr, cx - radius, y, radius * 2, thickness);
        fillWith(
            cr, linearGradient(cx - radius, 0, cx + radius, 0,
                               {{0, shade(color, -0.3)}, {0.4, shade(color, 0.1)}, {1, shade(color, -0.4)}}));
        cairo_new_path(cr);
        for (int s = 0; s < 5; ++s) {
            const double sx = cx - radius * 0.8 + s * radius * 0.4;
            cairo_rectangle(cr, sx - radius * 0.06, y + thickness * 0.15, radius * 0.12, thickness * 0.7);
        }
        setColor(cr, rgb(255, 250, 240, 0.9));
        cairo_fill(cr);
        cairo_save(cr);
        cairo_translate(cr, cx, y);
        cairo_scale(cr, 1, 0.45);
        circle(cr, 0, 0, radius);
        // Restoring before the stroke keeps the outline equally thick all round; under the 0.45
        // scale it would thin at the top and bottom.
        cairo_restore(cr);
        fillWith(cr, radialGradient(cx, y, 0, radius, {{0, shade(color, 0.3)}, {1, color}}));
        setColor(cr, rgb(0, 0, 0, 0.45));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
}

void drawCoin(Canvas& canvas, double cx, double cy, double radius, double widthScale, bool silver) {
    cairo_t* cr = canvas.cr();
    const Rgba light = silver ? rgb(250, 250, 255) : palette::kGoldLight;
    const Rgba base = silver ? rgb(184, 190, 204) : palette::kGold;
    const Rgba dark = silver ? rgb(100, 106, 122) : palette::kGoldDark;
    // The sign only selects the side shown. The floor of 0.08 keeps a sliver visible at widthScale
    // 0, where a zero scale would also put the cairo context into an error state.
    const double sx = std::max(0.08, std::fabs(widthScale));
    const bool back = widthScale < 0;
    // The rim seen edge-on widens as the face turns away.
    const double edge = radius * 0.16 * (1 - sx);
    cairo_save(cr);
    cairo_translate(cr, cx + edge / 2, cy);
    cairo_scale(cr, sx, 1);
    circle(cr, 0, 0, radius);
    cairo_restore(cr);
    setColor(cr, dark);
    cairo_fill(cr);
    // Bridges the far disc, shifted right by half the edge, and the near disc, shifted left by the
    // same, so the coin stays centred on cx.
    cairo_rectangle(cr, cx - edge / 2, cy - radius, edge, radius * 2);
    fillWith(
        cr, linearGradient(0, cy - radius, 0, cy + radius, {{0, base}, {0.5, dark}, {1, shade(dark, -0.3)}}));
    cairo_new_path(cr);

    // The whole near face is drawn under the horizontal scale, so the ring, the emblem and even
    // the line widths narrow with the turn.
    cairo_save(cr);
    cairo_translate(cr, cx - edge / 2, cy);
    cairo_scale(cr, sx, 1);
    circle(cr, 0, 0, radius);
    fillWith(cr, linearGradient(0, -radius, 0, radius, {{0, light}, {0.45, base}, {1, dark}}));
    cairo_new_path(cr);
    circle(cr, 0, 0, radius * 0.78);
    setColor(cr, withAlpha(shade(dark, -0.2), 0.8));
    cairo_set_line_width(cr, radius * 0.07);
    cairo_stroke(cr);
    if (back) {
        circle(cr, 0, 0, radius * 0.4);
    } else {
        starPath(cr, 0, radius * 0.03, radius * 0.52, radius * 0.22, 5);
    }
    // Runs dark to light, against the face's light to dark, which sets the emblem off from the
    // metal around it.
    fillWith(cr, linearGradient(0, -radius * 0.5, 0, radius * 0.5, {{0, shade(dark, -0.1)}, {1, light}}));
    cairo_new_path(cr);
    circle(cr, 0, 0, radius);
    setColor(cr, withAlpha(shade(dark, -0.5), 0.9));
    cairo_set_line_width(cr, radius * 0.06);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// The points lie on a grid 100 high centred on zero, so the bolt is 0.6 as wide as it is high. At
// height 50 the lower tip {-14, 50} lands 7 left of and 25 below the centre.
void boltPath(cairo_t* cr, double cx, double cy, double height) {
    const double s = height / 100;
    const double points[][2] = {{12, -50}, {-30, 6}, {-4, 6}, {-14, 50}, {30, -8}, {4, -8}, {16, -50}};
    // Drops the current point, so the first cairo_line_to acts as a move and no line runs in from
    // an earlier shape.
    cairo_new_sub_path(cr);
    for (const auto& p : points) cairo_line_to(cr, cx + p[0] * s, cy + p[1] * s);
    cairo_close_path(cr);
}

// Two mirrored curves run from the bottom tip up to the notch and back. The control points lie
// outside the outline: at size 100 the heart reaches about 39 to each side, 32 above the centre
// and 42.5 below.
void heartPath(cairo_t* cr, double cx, double cy, double size) {
    const double s = size / 2;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy + s * 0.85);
    cairo_curve_to(cr, cx - s * 1.3, cy - s * 0.05, cx - s * 0.75, cy - s * 1.05, cx, cy - s * 0.45);
    cairo_curve_to(cr, cx + s * 0.75, cy - s * 1.05, cx + s * 1.3, cy - s * 0.05, cx, cy + s * 0.85);
    cairo_close_path(cr);
}

// Each quarter is a curve whose two control points coincide near the centre, which pulls the side
// inwards. With radius 10 the first one passes about (2.15, -2.15) from the centre, where a
// straight side would pass (5, -5).
void sparklePath(cairo_t* cr, double cx, double cy, double radius) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy - radius);
    cairo_curve_to(cr, cx + radius * 0.12, cy - radius * 0.12, cx + radius * 0.12, cy - radius * 0.12,
                   cx + radius, cy);
    cairo_curve_to(cr, cx + radius * 0.12, cy + radius * 0.12, cx + radius * 0.12, cy + radius * 0.12, cx,
                   cy + radius);
    cairo_curve_to(cr, cx - radius * 0.12, cy + radius * 0.12, cx - radius * 0.12, cy + radius * 0.12,
                   cx - radius, cy);
    cairo_curve_to(cr, cx - radius * 0.12, cy - radius * 0.12, cx - radius * 0.12, cy - radius * 0.12, cx,
                   cy - radius);
    cairo_close_path(cr);
}

}  // namespace artgen
