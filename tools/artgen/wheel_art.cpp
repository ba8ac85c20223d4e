// The daily spin wheel: its velvet backdrop and title, the lit frame, the wheel with its eight
// prizes, the pointer and the spin button.
#include <cmath>
#include <numbers>
#include <string>

#include "tools/artgen/generators.h"
#include "tools/artgen/icons.h"
#include "tools/artgen/materials.h"
#include "tools/artgen/scenery.h"

namespace artgen {

namespace {

constexpr double kPi = std::numbers::pi;
double radians(double degrees) {
    return degrees * kPi / 180;
}

// Where the prizes go. The engine turns a sprite clockwise for a positive angle, and the pointer
// stands at the top. After the wheel has turned clockwise by a degrees, the part of the image that
// was a degrees counter-clockwise from the top has come up under the pointer. The game pays sector
// k = ceil(a / 45) for a in (45 (k - 1), 45 k], so sector k is drawn from 45 (k - 1) to 45 k degrees
// counter-clockwise from the top of the unturned image: sector 1 just left of the top, sector 2
// below it, on round to sector 8 just right of the top. (A turn ending at 195 degrees is sector 5;
// the game then snaps to 45 k - 23 = 202 degrees, the middle of 180-225 counter-clockwise: 75 chips.)
struct Prize {
    int chips;   // 0 when none
    int powers;  // 0 when none
    Rgba color;
};
constexpr Prize kSectors[8] = {
    {100, 0, rgb(206, 46, 46)},  // 1: 100 chips
    {0, 4, rgb(112, 50, 170)},   // 2: 4 powers
    {50, 1, rgb(36, 140, 70)},   // 3: 50 chips and 1 power
    {0, 3, rgb(40, 96, 186)},    // 4: 3 powers
    {75, 0, rgb(232, 120, 24)},  // 5: 75 chips
    {0, 2, rgb(112, 50, 170)},   // 6: 2 powers
    {50, 0, rgb(206, 46, 46)},   // 7: 50 chips
    {0, 1, rgb(40, 96, 186)},    // 8: 1 power
};

// Cairo's angle (clockwise from +x, y down) of a direction `ccwFromTop` degrees counter-clockwise
// from the top.
double cairoAngle(double ccwFromTop) {
    return radians(-90 - ccwFromTop);
}

void drawPrize(Canvas& canvas, const Prize& prize, double cx, double cy) {
    TextStyle label = outlinedWhite(30);
    if (prize.chips > 0 && prize.powers > 0) {
        drawChip(canvas, cx - 20, cy - 40, 17, palette::kRed);
        drawBoltBadge(canvas, cx + 20, cy - 40, 16);
        drawText(canvas, std::to_string(prize.chips) + "+1", cx, cy + 6,
                 fitted(canvas.cr(), "50+1", label, 74));
        return;
    }
    if (prize.chips > 0) {
        drawChip(canvas, cx, cy - 40, 22, palette::kGold);
        drawText(canvas, std::to_string(prize.chips), cx, cy + 6, label);
        return;
    }
    drawBoltBadge(canvas, cx, cy - 40, 21);
    drawText(canvas, "x" + std::to_string(prize.powers), cx, cy + 6, label);
}

void writeWheel(AssetWriter& out) {
    constexpr int kSize = 440;
    constexpr double c = kSize / 2.0, radius = 214;
    Canvas canvas(kSize, kSize);
    cairo_t* cr = canvas.cr();
    softShadow(
        canvas, [=](cairo_t* x) { circle(x, c, c, radius); }, 6, 0, 4, rgb(0, 0, 0, 0.6));
    for (int k = 1; k <= 8; ++k) {
        const Prize& prize = kSectors[k - 1];
        // From 45 (k - 1) to 45 k degrees counter-clockwise: decreasing cairo angles.
        cairo_move_to(cr, c, c);
        cairo_arc_negative(cr, c, c, radius, cairoAngle(45.0 * (k - 1)), cairoAngle(45.0 * k));
        cairo_close_path(cr);
        fillWith(cr, radialGradient(
                         c, c, 30, radius,
                         {{0, shade(prize.color, 0.35)}, {0.7, prize.color}, {1, shade(prize.color, -0.3)}}));
        cairo_new_path(cr);
        // The prize, upright when its sector is under the pointer.
        Canvas slice(kSize, kSize);
        drawPrize(slice, prize, c, c - 140);
        cairo_save(cr);
        cairo_translate(cr, c, c);
        cairo_rotate(cr, -radians(45.0 * (k - 1) + 22.5));
        cairo_set_source_surface(cr, slice.surface(), -c, -c);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    // Gold spokes on the sector edges, studs on the rim, a gold hub.
    for (int k = 0; k < 8; ++k) {
        const double a = cairoAngle(45.0 * k);
        cairo_move_to(cr, c, c);
        cairo_line_to(cr, c + radius * std::cos(a), c + radius * std::sin(a));
    }
    setColor(cr, rgb(80, 40, 0));
    cairo_set_line_width(cr, 6);
    cairo_stroke_preserve(cr);
    setColor(cr, palette::kGold);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    circle(cr, c, c, radius);
    goldRim(cr, c - radius, c + radius, 8);
    cairo_new_path(cr);
    for (int k = 0; k < 8; ++k) {
        const double a = cairoAngle(45.0 * k);
        circle(cr, c + (radius - 4) * std::cos(a), c + (radius - 4) * std::sin(a), 6);
        fillWith(cr, radialGradient(c + (radius - 6) * std::cos(a), c + (radius - 6) * std::sin(a), 0, 7,
                                    {{0, palette::kGoldLight}, {1, palette::kGoldDark}}));
        cairo_new_path(cr);
    }
    circle(cr, c, c, 34);
    fillWith(cr, radialGradient(c - 8, c - 10, 0, 40, {{0, palette::kGoldLight}, {1, palette::kGoldDark}}));
    goldRim(cr, c - 34, c + 34, 3);
    out.png("Daily_Reword_Spinner_Main.png", canvas);
}

// The frame at (310, 315) rings the wheel at (300, 320): its ring is centred 10 points left of and
// 5 points above the frame image's centre.
constexpr int kFrameSize = 540;
constexpr double kRingX = kFrameSize / 2.0 - 10, kRingY = kFrameSize / 2.0 - 5;
constexpr double kBulbRadius = 236;
constexpr int kBulbs = 24;

void writeFrameAndLights(AssetWriter& out) {
    {
        Canvas canvas(kFrameSize, kFrameSize);
        cairo_t* cr = canvas.cr();
        const auto ring = [](cairo_t* c) {
            cairo_set_fill_rule(c, CAIRO_FILL_RULE_EVEN_ODD);
            circle(c, kRingX, kRingY, 256);
            circle(c, kRingX, kRingY, 214);
        };
        softShadow(canvas, ring, 10, 0, 6, rgb(0, 0, 0, 0.6));
        paintWood(canvas, ring, 0, 0, kFrameSize, kFrameSize, palette::kWood, 701);
        circle(cr, kRingX, kRingY, 256);
        goldRim(cr, kRingY - 256, kRingY + 256, 4);
        cairo_new_path(cr);
        circle(cr, kRingX, kRingY, 216);
        goldRim(cr, kRingY - 216, kRingY + 216, 4);
        cairo_new_path(cr);
        for (int i = 0; i < kBulbs; ++i) {
            const double a = i * 2 * kPi / kBulbs;
            const double x = kRingX + kBulbRadius * std::cos(a), y = kRingY + kBulbRadius * std::sin(a);
            circle(cr, x, y, 8);
            fillWith(cr, radialGradient(x - 2, y - 2, 0, 9, {{0, rgb(150, 130, 100)}, {1, rgb(70, 50, 30)}}));
            setColor(cr, rgb(40, 20, 0));
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
        }
        // The fixed marker at the top, pointing into the wheel.
        const double tipY = kRingY - 206;
        cairo_move_to(cr, kRingX, tipY);
        cairo_line_to(cr, kRingX - 22, tipY - 46);
        cairo_line_to(cr, kRingX + 22, tipY - 46);
        cairo_close_path(cr);
        fillWith(cr, goldGradient(tipY - 46, tipY));
        setColor(cr, rgb(80, 30, 0));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        out.png("Daily_Reword_Spinner_Frame.png", canvas);
    }
    for (int frame = 1; frame <= 3; ++frame) {
        Canvas canvas(kFrameSize, kFrameSize);
        cairo_t* cr = canvas.cr();
        for (int i = 0; i < kBulbs; ++i) {
            if (i % 3 != frame - 1) continue;
            const double a = i * 2 * kPi / kBulbs;
            const double x = kRingX + kBulbRadius * std::cos(a), y = kRingY + kBulbRadius * std::sin(a);
            circle(cr, x, y, 16);
            fillWith(cr,
                     radialGradient(x, y, 0, 16, {{0, rgb(255, 250, 200, 0.9)}, {1, rgb(255, 200, 60, 0)}}));
            cairo_new_path(cr);
            circle(cr, x, y, 7.5);
            fillWith(cr,
                     radialGradient(x - 2, y - 2, 0, 8, {{0, rgb(255, 255, 240)}, {1, rgb(255, 210, 60)}}));
            cairo_new_path(cr);
        }
        out.png("Daily_Reword_Spinner_Light_" + std::to_string(frame) + ".png", canvas);
    }
}

void writePointerAndButton(AssetWriter& out) {
    {
        // Anchored at (0.5, 0.75) at (310, 370): the hub lands on the wheel's centre (300, 320), image
        // (50, 100); the needle points up at the sector being paid.
        Canvas canvas(120, 200);
        cairo_t* cr = canvas.cr();
        const double hx = 50, hy = 100;
        const auto needle = [=](cairo_t* c) {
            cairo_move_to(c, hx, 4);
            cairo_line_to(c, hx + 20, hy - 16);
            cairo_line_to(c, hx - 20, hy - 16);
            cairo_close_path(c);
            circle(c, hx, hy, 30);
        };
        softShadow(canvas, needle, 4, 0, 4, rgb(0, 0, 0, 0.6));
        needle(cr);
        fillWith(cr,
                 linearGradient(hx - 30, 0, hx + 30, 0,
                                {{0, rgb(230, 60, 50)}, {0.5, rgb(255, 120, 100)}, {1, rgb(150, 20, 20)}}));
        setColor(cr, rgb(70, 10, 0));
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        circle(cr, hx, hy, 16);
        fillWith(cr,
                 radialGradient(hx - 4, hy - 5, 0, 18, {{0, palette::kGoldLight}, {1, palette::kGoldDark}}));
        goldRim(cr, hy - 16, hy + 16, 2);
        out.png("Daily_Reword_Spinner_Arrow.png", canvas);
    }
    {
        Canvas canvas(240, 100);
        drawButtonBody(canvas, 5, 5, 230, 86, 34, buttons::kOrange);
        drawText(canvas, "SPIN!", 120, 47, outlinedWhite(44));
        out.png("Daily_Reword_Spinner_Btn.png", canvas);
    }
}

void writeBackdropAndTitle(AssetWriter& out) {
    {
        // Scaled to cover the view, like the home background: velvet to the edges, no frame there.
        Canvas canvas(kViewWidth, kViewHeight);
        cairo_t* cr = canvas.cr();
        const auto whole = [](cairo_t* c) { cairo_rectangle(c, 0, 0, kViewWidth, kViewHeight); };
        whole(cr);
        fillWith(cr, radialGradient(568, 300, 0, 700,
                                    {{0, rgb(176, 44, 64)}, {0.6, palette::kVelvet}, {1, rgb(50, 6, 18)}}));
        cairo_new_path(cr);
        addGrain(canvas.surface(), 0.04, 712);
        drawRays(canvas, 300, 320, 700, 24, rgb(255, 210, 120, 0.12));
        innerShadow(canvas, whole, 60, rgb(0, 0, 0, 0.6));
        out.png("Daily_Reword_Bg_2.png", canvas);
    }
    {
        // At (800, 513), right of the wheel.
        Canvas canvas(480, 150);
        TextStyle title = goldTitle(64);
        drawText(canvas, "DAILY SPIN", 240, 56, fitted(canvas.cr(), "DAILY SPIN", title, 440));
        TextStyle line = outlinedWhite(22);
        drawText(canvas, "Spin for free chips and powers!", 240, 116,
                 fitted(canvas.cr(), "Spin for free chips and powers!", line, 440));
        out.png("Daily_Reword_Text_main.png", canvas);
    }
}

}  // namespace

void generateWheelArt(AssetWriter& out) {
    writeWheel(out);
    writeFrameAndLights(out);
    writePointerAndButton(out);
    writeBackdropAndTitle(out);
}

}  // namespace artgen
