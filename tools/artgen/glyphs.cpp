// Button glyphs and the four power badges (declared in icons.h).
#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/artgen/icons.h"
#include "tools/artgen/text.h"

namespace artgen {

namespace {

// Draws button symbols and round badges with cairo. A symbol comes from a filled path, a stroked
// path or both, built in a fixed box that drawGlyph moves and scales into place and paints twice,
// dark and wide first. The badges work straight in canvas coordinates, with most sizes as shares
// of the radius, layered from shadow or glow to disc, rim and symbol. The cairo context's current
// path is shared state: the two path builders here only add to it, so the painting calls must
// consume or clear it before the next shape starts.
constexpr double kPi = std::numbers::pi;

// The two ends of a badge's radial gradient: light at the highlight, dark towards the edge.
struct BadgeColor {
    Rgba light, dark;
};

// Glyphs are built in a box of 100 x 100 centred on the origin.
void filledGlyphPath(cairo_t* cr, Glyph glyph) {
    // Negative y is up here, as the roof tip of Home at -42 shows. Glyphs without a filled part,
    // such as Close and Restart, fall to the default and add nothing, so the caller's fill then
    // paints nothing.
    switch (glyph) {
        case Glyph::Play:
            cairo_move_to(cr, -26, -36);
            cairo_line_to(cr, 38, 0);
            cairo_line_to(cr, -26, 36);
            cairo_close_path(cr);
            break;
        case Glyph::Pause:
            roundedRect(cr, -30, -36, 22, 72, 6);
            roundedRect(cr, 8, -36, 22, 72, 6);
            break;
        case Glyph::SoundOn:
        case Glyph::SoundOff:
            // Only the loudspeaker's body, shared by both states; the waves or the cross come from
            // strokedGlyphPath and start to the right of x = 0.
            cairo_move_to(cr, -42, -14);
            cairo_line_to(cr, -24, -14);
            cairo_line_to(cr, 0, -36);
            cairo_line_to(cr, 0, 36);
            cairo_line_to(cr, -24, 14);
            cairo_line_to(cr, -42, 14);
            cairo_close_path(cr);
            break;
        case Glyph::Home:
            cairo_move_to(cr, 0, -42);
            cairo_line_to(cr, 44, -2);
            cairo_line_to(cr, 32, -2);
            cairo_line_to(cr, 32, 38);
            cairo_line_to(cr, 9, 38);
            cairo_line_to(cr, 9, 14);
            cairo_line_to(cr, -9, 14);
            cairo_line_to(cr, -9, 38);
            cairo_line_to(cr, -32, 38);
            cairo_line_to(cr, -32, -2);
            cairo_line_to(cr, -44, -2);
            cairo_close_path(cr);
            break;
        case Glyph::Grid:
            // Squares of 32 starting at -36 and 4 cover -36 to -4 and 4 to 36, which leaves a gap
            // of 8 centred on the origin.
            for (const double gx : {-36.0, 4.0}) {
                for (const double gy : {-36.0, 4.0}) roundedRect(cr, gx, gy, 32, 32, 8);
            }
            break;
        case Glyph::Heart:
            heartPath(cr, 0, 4, 84);
            break;
        case Glyph::ArrowRight:
        case Glyph::ArrowLeft: {
            // The sign mirrors every x, so one outline serves both directions: the tip lies at 40
            // or at -40.
            const double s = glyph == Glyph::ArrowRight ? 1 : -1;
            cairo_move_to(cr, s * -36, -14);
            cairo_line_to(cr, s * 4, -14);
            cairo_line_to(cr, s * 4, -36);
            cairo_line_to(cr, s * 40, 0);
            cairo_line_to(cr, s * 4, 36);
            cairo_line_to(cr, s * 4, 14);
            cairo_line_to(cr, s * -36, 14);
            cairo_close_path(cr);
            break;
        }
        case Glyph::Video:
            roundedRect(cr, -42, -26, 58, 52, 10);
            cairo_move_to(cr, 20, -6);
            cairo_line_to(cr, 44, -22);
            cairo_line_to(cr, 44, 22);
            cairo_line_to(cr, 20, 6);
            cairo_close_path(cr);
            break;
        case Glyph::Plus:
            // The bars overlap in the middle. The outline pass also strokes the edges inside the
            // cross, and the fill of the colour pass hides them again.
            roundedRect(cr, -12, -38, 24, 76, 6);
            roundedRect(cr, -38, -12, 76, 24, 6);
            break;
        default:
            break;
    }
}

// Glyphs drawn as thick strokes; returns false when the glyph has no stroked part.
bool strokedGlyphPath(cairo_t* cr, Glyph glyph) {
    switch (glyph) {
        case Glyph::SoundOn:
            cairo_new_sub_path(cr);
            cairo_arc(cr, 2, 0, 18, -0.9, 0.9);
            // Without a new sub-path cairo would join the end of the small arc to the start of the
            // large one with a straight line.
            cairo_new_sub_path(cr);
            cairo_arc(cr, 2, 0, 34, -0.85, 0.85);
            return true;
        case Glyph::SoundOff:
            cairo_move_to(cr, 14, -18);
            cairo_line_to(cr, 44, 18);
            cairo_move_to(cr, 44, -18);
            cairo_line_to(cr, 14, 18);
            return true;
        case Glyph::Restart:
            cairo_new_sub_path(cr);
            // Runs clockwise from -63 to 261 degrees, leaving a 36 degree gap at the top.
            // drawGlyph places the arrowhead at the same starting angle, so the two must change
            // together.
            cairo_arc(cr, 0, 0, 30, -0.35 * kPi, 1.45 * kPi);
            return true;
        case Glyph::Close:
            cairo_move_to(cr, -26, -26);
            cairo_line_to(cr, 26, 26);
            cairo_move_to(cr, 26, -26);
            cairo_line_to(cr, -26, 26);
            return true;
        default:
            return false;
    }
}

}  // namespace

void drawGlyph(Canvas& canvas, Glyph glyph, double cx, double cy, double size, Rgba color) {
    cairo_t* cr = canvas.cr();
    // The question mark is text, not a path. It returns before cairo_save, so the save and restore
    // below stay paired.
    if (glyph == Glyph::Question) {
        TextStyle style = outlinedWhite(size * 0.9);
        style.fill = color;
        drawText(canvas, "?", cx, cy, style);
        return;
    }
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // Line widths set after this scale with the shape: at size 34 the outline stroke of 10 is 3.4
    // points wide.
    cairo_scale(cr, size / 100, size / 100);
    const Rgba outline = rgb(30, 16, 6, 0.85);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Outline pass, then colour pass, so strokes and fills share one dark edge.
    for (int pass = 0; pass < 2; ++pass) {
        const Rgba paint = pass == 0 ? outline : color;
        // Built anew in each pass, because cairo_fill below clears the path.
        filledGlyphPath(cr, glyph);
        setColor(cr, paint);
        if (pass == 0) {
            cairo_set_line_width(cr, 10);
            // Keeps the path for the fill that follows. Half of the stroke, 5 units, shows outside
            // the shape as the dark edge.
            cairo_stroke_preserve(cr);
        }
        cairo_fill(cr);
        // Relies on the fill having cleared the first path; otherwise the body would be stroked at
        // this width too.
        if (strokedGlyphPath(cr, glyph)) {
            // The widths differ by 10, so 5 units of outline remain on either side of a stroke,
            // the same edge as around the filled shapes.
            cairo_set_line_width(cr, pass == 0 ? 22 : 12);
            cairo_stroke(cr);
        }
        if (glyph == Glyph::Restart) {
            // Arrowhead at the end of the arc.
            const double a = -0.35 * kPi;
            // The point where the arc starts, about (13.6, -26.7); the triangle's corners are
            // offsets from it.
            const double ex = 30 * std::cos(a), ey = 30 * std::sin(a);
            cairo_move_to(cr, ex + 18, ey - 4);
            cairo_line_to(cr, ex - 6, ey - 20);
            cairo_line_to(cr, ex - 4, ey + 12);
            cairo_close_path(cr);
            if (pass == 0) {
                cairo_set_line_width(cr, 10);
                cairo_stroke_preserve(cr);
            }
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
}

void drawBoltBadge(Canvas& canvas, double cx, double cy, double radius) {
    cairo_t* cr = canvas.cr();
    softShadow(
        canvas, [=](cairo_t* c) { circle(c, cx, cy, radius); }, radius * 0.1, 0, radius * 0.06,
        rgb(0, 0, 0, 0.5));
    // This circle serves both the disc's fill and the rim, as no new path is started between them.
    circle(cr, cx, cy, radius);
    fillWith(cr, radialGradient(cx - radius * 0.25, cy - radius * 0.3, 0, radius * 1.35,
                                {{0, rgb(200, 130, 255)}, {1, rgb(90, 30, 150)}}));
    // The floor of 2 takes over below a radius of about 18, so that small badges keep a visible
    // rim.
    goldRim(cr, cy - radius, cy + radius, std::max(2.0, radius * 0.11));
    // Drops what is left of the circle, so the bolt is filled and stroked alone.
    cairo_new_path(cr);
    boltPath(cr, cx, cy, radius * 1.5);
    fillWith(cr, goldGradient(cy - radius * 0.75, cy + radius * 0.75));
    setColor(cr, rgb(60, 24, 0));
    cairo_set_line_width(cr, std::max(1.0, radius * 0.05));
    cairo_stroke(cr);
}

void drawPowerBadge(Canvas& canvas, int power, double cx, double cy, double radius, bool lit) {
    cairo_t* cr = canvas.cr();
    const BadgeColor colors[] = {
        {rgb(255, 170, 60), rgb(214, 96, 20)},    // 1 double
        {rgb(200, 130, 255), rgb(112, 46, 170)},  // 2 joker
        {rgb(120, 220, 110), rgb(30, 130, 50)},   // 3 free roll
        {rgb(255, 120, 120), rgb(176, 30, 40)},   // 4 second chance
    };
    // The mask keeps the index within the four entries: power 4 gives 3, and power 0 gives -1 & 3,
    // also 3, which goes with the heart drawn by the default case below.
    const BadgeColor& color = colors[(power - 1) & 3];
    // Painted before the disc, so only the part beyond the disc's edge stays visible.
    if (lit)
        glow(
            canvas, [=](cairo_t* c) { circle(c, cx, cy, radius * 0.98); }, radius * 0.2,
            rgb(255, 214, 80, 0.9));
    else
        softShadow(
            canvas, [=](cairo_t* c) { circle(c, cx, cy, radius); }, 3, 0, 2, rgb(0, 0, 0, 0.5));
    const Rgba light = lit ? shade(color.light, 0.35) : color.light;
    const Rgba dark = lit ? shade(color.dark, 0.15) : color.dark;
    circle(cr, cx, cy, radius);
    fillWith(cr,
             radialGradient(cx - radius * 0.3, cy - radius * 0.35, 0, radius * 1.4, {{0, light}, {1, dark}}));
    // The circle is built afresh so that the rim follows exactly one outline.
    cairo_new_path(cr);
    circle(cr, cx, cy, radius);
    goldRim(cr, cy - radius, cy + radius, lit ? radius * 0.14 : radius * 0.1);
    cairo_new_path(cr);

    switch (power) {
        case 1: {
            TextStyle style = outlinedWhite(radius * 0.95);
            style.shadow = {0, 0, 0, 0};
            drawText(canvas, "x2", cx, cy + radius * 0.02, style);
            break;
        }
        case 2:
            // Face 7, one past the ordinary six, is what drawDie receives for the joker.
            drawDie(canvas, cx, cy, radius * 1.05, 7, {.shadow = false});
            break;
        case 3: {
            drawDie(canvas, cx, cy, radius * 0.78, 5, {.shadow = false});
            cairo_save(cr);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            // The starts are half a turn apart. Each arc sweeps 0.62 pi, about 112 degrees, and
            // the remaining 68 or so before the next arc leave room for its arrowhead.
            for (const double start : {-0.2 * kPi, 0.8 * kPi}) {
                cairo_new_path(cr);
                cairo_arc(cr, cx, cy, radius * 0.72, start, start + 0.62 * kPi);
                setColor(cr, rgb(255, 255, 255));
                cairo_set_line_width(cr, radius * 0.13);
                cairo_stroke(cr);
                const double end = start + 0.62 * kPi;
                const double ex = cx + radius * 0.72 * std::cos(end), ey = cy + radius * 0.72 * std::sin(end);
                // The unit tangent at the arc's end, pointing the way the arc was drawn
                // (clockwise). The tip goes 0.24 radius along it and the base reaches 0.2 radius
                // to either side: at radius 24, 5.76 ahead and 9.6 across.
                const double tx = -std::sin(end), ty = std::cos(end);
                cairo_move_to(cr, ex + tx * radius * 0.24, ey + ty * radius * 0.24);
                cairo_line_to(cr, ex + std::cos(end) * radius * 0.2, ey + std::sin(end) * radius * 0.2);
                cairo_line_to(cr, ex - std::cos(end) * radius * 0.2, ey - std::sin(end) * radius * 0.2);
                cairo_close_path(cr);
                cairo_fill(cr);
            }
            cairo_restore(cr);
            break;
        }
        // Power 4 lands here, as does a number outside 1 to 3.
        default: {
            heartPath(cr, cx, cy + radius * 0.05, radius * 1.15);
            fillWith(cr, linearGradient(0, cy - radius * 0.6, 0, cy + radius * 0.6,
                                        {{0, rgb(255, 255, 255)}, {1, rgb(255, 200, 200)}}));
            setColor(cr, rgb(90, 10, 16));
            cairo_set_line_width(cr, radius * 0.07);
            cairo_stroke(cr);
            TextStyle style = inkText(radius * 0.5);
            style.fill = rgb(190, 30, 40);
            drawText(canvas, "2", cx, cy - radius * 0.02, style);
            break;
        }
    }
    if (lit) {
        // Offsets of 0.62 put the sparkle's centre about 0.88 radius from the middle, near the
        // rim, so it must be painted after the rim.
        sparklePath(cr, cx + radius * 0.62, cy - radius * 0.62, radius * 0.34);
        setColor(cr, rgb(255, 255, 230));
        cairo_fill(cr);
    }
}

}  // namespace artgen
