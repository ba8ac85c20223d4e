// What appears over the table during play: the round and Farkle banners, the free-roll sign, the
// score tags over kept dice, the burst stars and the four power buttons with their lit frames.
#include <cmath>
#include <numbers>
#include <string>

#include "tools/artgen/generators.h"
#include "tools/artgen/icons.h"
#include "tools/artgen/materials.h"

namespace artgen {

namespace {

// Paints the pictures shown over the table and hands each one to the AssetWriter as a PNG. Every
// image gets a fresh canvas and is built from back to front: shadow or glow, then body, outline
// and text. Numbered sets are made in loops whose index becomes part of the file name, so changing
// a loop's range or a table's order changes which picture a name stands for.
constexpr double kPi = std::numbers::pi;

void writeRoundBanners(AssetWriter& out) {
    for (int round = 1; round <= 10; ++round) {
        Canvas canvas(520, 170);
        cairo_t* cr = canvas.cr();
        drawRibbon(canvas, 260, 96, 372, 96, rgb(190, 38, 40));
        // The offsets -1, 0 and 1 put the stars at x 214, 260 and 306; the middle one is larger
        // and sits 7 pixels higher.
        for (int i = -1; i <= 1; ++i) {
            const double size = i == 0 ? 17 : 12;
            starPath(cr, 260 + i * 46, i == 0 ? 26 : 33, size, size * 0.45, 5);
            fillWith(cr, goldGradient(10, 44));
            // The outline strokes the path that fillWith has left in place; cairo_stroke then
            // clears it, so the next star starts from an empty path.
            setColor(cr, rgb(80, 30, 0));
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
        }
        const std::string text = "ROUND " + std::to_string(round);
        drawText(canvas, text, 260, 92, fitted(cr, text, goldTitle(60), 340));
        out.png("Round_" + std::to_string(round) + ".png", canvas);
    }
}

void writeFarkleBanner(AssetWriter& out) {
    Canvas canvas(560, 200);
    cairo_t* cr = canvas.cr();
    const double cx = 280, cy = 100;
    // Walks 36 corners in steps of 10 degrees, alternating between full radius and 0.8 of it,
    // which gives 18 spikes on an ellipse. Corner 0 lands at (542, 100), 18 pixels from the right
    // edge. The first cairo_line_to acts as a move only while the path is empty.
    const auto burst = [=](cairo_t* c) {
        const int points = 18;
        for (int i = 0; i < points * 2; ++i) {
            const double a = i * kPi / points;
            const double r = (i % 2 == 0) ? 1.0 : 0.8;
            cairo_line_to(c, cx + 262 * r * std::cos(a), cy + 92 * r * std::sin(a));
        }
        cairo_close_path(c);
    };
    softShadow(canvas, burst, 8, 0, 5, rgb(0, 0, 0, 0.55));
    burst(cr);
    fillWith(cr, radialGradient(cx, cy, 10, 260,
                                {{0, rgb(255, 214, 70)}, {0.45, rgb(240, 110, 30)}, {1, rgb(170, 24, 20)}}));
    setColor(cr, rgb(90, 10, 4));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    TextStyle style = outlinedWhite(84);
    style.fill = rgb(255, 255, 240);
    style.gradient = true;
    style.fillBottom = rgb(255, 226, 120);
    style.outline = rgb(110, 14, 6);
    style.outlineWidth = 6;
    style.shadowBlur = 6;
    drawText(canvas, "FARKLE!", cx, cy, fitted(cr, "FARKLE!", style, 440));
    out.png("FARKLE.png", canvas);
}

void writeFreeRollSign(AssetWriter& out) {
    Canvas canvas(250, 84);
    cairo_t* cr = canvas.cr();
    drawButtonBody(canvas, 6, 8, 238, 64, 22, buttons::kTeal);
    for (const double x : {30.0, 220.0}) {
        sparklePath(cr, x, 40, 10);
        setColor(cr, rgb(255, 255, 220));
        cairo_fill(cr);
    }
    TextStyle style = goldTitle(32);
    style.shadowBlur = 0;
    // Centred at 125, a width of 170 keeps the text between x 40 and 210, 10 pixels inside each
    // sparkle's centre.
    drawText(canvas, "FREE ROLL!", 125, 40, fitted(cr, "FREE ROLL!", style, 170));
    out.png("NEXT_ROLL.png", canvas);
}

// The tag over a kept die shows the points that die adds: index as in the scoring table.
struct ScoreTag {
    // The text carries its own plus sign where the tag needs one.
    const char* text;
    Rgba color;
};
// The position here is the number in the file name, so entries must not be reordered or merged: 3
// and 4 both read "1000" but become Line_3.png and Line_4.png. A new entry needs the array size
// and the loop bound in writeScoreTags raised together.
constexpr ScoreTag kScoreTags[18] = {
    {"0", rgb(110, 110, 110)},   {"100", rgb(40, 150, 60)},    {"50", rgb(40, 150, 60)},
    {"1000", rgb(40, 100, 190)}, {"1000", rgb(40, 100, 190)},  {"200", rgb(40, 100, 190)},
    {"300", rgb(40, 100, 190)},  {"400", rgb(40, 100, 190)},   {"500", rgb(40, 100, 190)},
    {"600", rgb(40, 100, 190)},  {"+1000", rgb(128, 60, 180)}, {"+200", rgb(128, 60, 180)},
    {"+300", rgb(128, 60, 180)}, {"+400", rgb(128, 60, 180)},  {"+500", rgb(128, 60, 180)},
    {"+600", rgb(128, 60, 180)}, {"1500", rgb(226, 110, 20)},  {"750", rgb(20, 140, 140)},
};

void writeScoreTags(AssetWriter& out) {
    for (int index = 0; index < 18; ++index) {
        const ScoreTag& tag = kScoreTags[index];
        Canvas canvas(64, 32);
        cairo_t* cr = canvas.cr();
        // The pill's centre is (32, 15), where the text goes; the 4 rows left below it give room
        // for the shadow, which is shifted down by 2.
        const auto pill = [](cairo_t* c) { roundedRect(c, 2, 2, 60, 26, 13); };
        softShadow(canvas, pill, 2, 0, 2, rgb(0, 0, 0, 0.5));
        pill(cr);
        fillWith(cr, linearGradient(0, 2, 0, 28, {{0, shade(tag.color, 0.3)}, {1, shade(tag.color, -0.25)}}));
        cairo_new_path(cr);
        pill(cr);
        // Entry 0, the "0" tag, gets a plain grey outline, so it stands apart from the gold-rimmed
        // tags that carry points.
        if (index == 0) {
            setColor(cr, rgb(60, 60, 60));
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
        } else {
            goldRim(cr, 2, 28, 1.5);
            cairo_new_path(cr);
        }
        TextStyle style = outlinedWhite(18);
        style.shadow = {0, 0, 0, 0};
        drawText(canvas, tag.text, 32, 15, fitted(cr, tag.text, style, 54));
        out.png("Line_" + std::to_string(index) + ".png", canvas);
    }
}

void writeStar(AssetWriter& out) {
    Canvas canvas(44, 44);
    cairo_t* cr = canvas.cr();
    glow(
        canvas, [](cairo_t* c) { starPath(c, 22, 23, 17, 7.5, 5); }, 3, rgb(255, 220, 90, 0.8));
    starPath(cr, 22, 23, 17, 7.5, 5);
    // The gradient's centre (20, 18) lies up and left of the star's centre (22, 23), so the
    // highlight sits off centre.
    fillWith(cr, radialGradient(20, 18, 0, 20,
                                {{0, rgb(255, 255, 230)}, {0.5, palette::kGold}, {1, palette::kGoldDark}}));
    setColor(cr, rgb(110, 60, 0));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    out.png("star.png", canvas);
}

void writePowerIcons(AssetWriter& out) {
    // 58 x 58: the icons stand 60 points apart and must not overlap, or one tap would press two.
    for (int power = 1; power <= 4; ++power) {
        for (const bool lit : {false, true}) {
            Canvas canvas(58, 58);
            // A radius of 24 about the centre (29, 29) leaves 5 pixels on each side inside the
            // 58-pixel image.
            drawPowerBadge(canvas, power, 29, 29, 24, lit);
            out.png((lit ? "Power_Pake_" : "Power_") + std::to_string(power) + ".png", canvas);
        }
    }
}

}  // namespace

// The writers pass nothing to each other, so their order only decides the order in which images
// reach out.
void generateTableMarks(AssetWriter& out) {
    writeRoundBanners(out);
    writeFarkleBanner(out);
    writeFreeRollSign(out);
    writeScoreTags(out);
    writeStar(out);
    writePowerIcons(out);
}

}  // namespace artgen
