// The mode and level screens: their backdrop and grass strips, the three hanging mode signs, the
// chips and powers counters, the spin and video buttons, the level boxes and the stake slider.
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <utility>

#include "tools/artgen/generators.h"
#include "tools/artgen/icons.h"
#include "tools/artgen/materials.h"
#include "tools/artgen/scenery.h"

namespace artgen {

namespace {

constexpr double kPi = std::numbers::pi;

void writeBackdrop(AssetWriter& out) {
    Canvas canvas(kViewWidth, kViewHeight);
    paintTableBackdrop(canvas, rgb(22, 100, 70), 201);
    cairo_t* cr = canvas.cr();
    // A quilted diamond pattern pressed into the felt.
    cairo_save(cr);
    roundedRect(cr, 14, 14, kViewWidth - 28, kViewHeight - 28, 26);
    cairo_clip(cr);
    for (int i = -20; i < 40; ++i) {
        cairo_move_to(cr, i * 64, 0);
        cairo_line_to(cr, i * 64 + kViewHeight, kViewHeight);
        cairo_move_to(cr, i * 64, 0);
        cairo_line_to(cr, i * 64 - kViewHeight, kViewHeight);
    }
    setColor(cr, rgb(0, 30, 16, 0.16));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_restore(cr);
    drawRays(canvas, 568, 330, 560, 20, rgb(255, 240, 180, 0.10));
    // The game's name pressed into the felt, in the open middle of both screens.
    TextStyle emboss = inkText(120);
    emboss.fill = rgb(0, 30, 14, 0.24);
    drawText(canvas, "FARKLE", 571, 405, emboss);
    emboss.fill = rgb(160, 230, 180, 0.08);
    drawText(canvas, "FARKLE", 568, 402, emboss);
    out.png("Level_Bg.png", canvas);
}

// Grass tufts along a line, pointing up (direction -1) or hanging down (+1).
void drawGrass(Canvas& canvas, double baseY, double height, int direction, std::uint32_t seed) {
    cairo_t* cr = canvas.cr();
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int layer = 0; layer < 2; ++layer) {
        for (double x = -10; x < kViewWidth + 10; x += 6 + unit(random) * 6) {
            const double h = height * (0.45 + unit(random) * 0.55) * (layer == 0 ? 1.0 : 0.7);
            const double lean = (unit(random) - 0.5) * 14;
            cairo_move_to(cr, x - 5, baseY);
            cairo_curve_to(cr, x - 2, baseY + direction * h * 0.5, x + lean * 0.5,
                           baseY + direction * h * 0.8, x + lean, baseY + direction * h);
            cairo_curve_to(cr, x + lean * 0.4, baseY + direction * h * 0.7, x + 3,
                           baseY + direction * h * 0.4, x + 5, baseY);
            cairo_close_path(cr);
            const double tone = unit(random);
            setColor(cr, layer == 0
                             ? rgb(40 + static_cast<int>(tone * 30), 120 + static_cast<int>(tone * 50), 40)
                             : rgb(80 + static_cast<int>(tone * 40), 170 + static_cast<int>(tone * 40), 60));
            cairo_fill(cr);
        }
    }
}

void writeGrassStrips(AssetWriter& out) {
    {
        // At (568, 562): a wooden beam across the top of the view (image rows 0-82) with grass hanging
        // from it; the mode signs hang from the beam.
        // The strip is scaled by the background's scale, which grows it downwards on wide screens
        // while the signs keep their size: the grass hangs only beside the signs' panels (x 45-345,
        // 405-705 and 765-1065, which scale with the view as the signs' places do), so it never
        // covers a sign's top.
        Canvas canvas(kViewWidth, 160);
        cairo_t* cr = canvas.cr();
        cairo_save(cr);
        for (const auto& [left, right] : {std::pair{0, 45}, {345, 405}, {705, 765}, {1065, kViewWidth}}) {
            cairo_rectangle(cr, left, 0, right - left, 160);
        }
        cairo_clip(cr);
        drawGrass(canvas, 76, 40, 1, 301);
        cairo_restore(cr);
        const auto beam = [](cairo_t* c) { cairo_rectangle(c, 0, 0, kViewWidth, 82); };
        softShadow(canvas, beam, 8, 0, 6, rgb(0, 0, 0, 0.5));
        paintWood(canvas, beam, 0, 0, kViewWidth, 82, palette::kWood, 302);
        cairo_rectangle(cr, 0, 76, kViewWidth, 6);
        fillWith(cr, goldGradient(76, 82));
        out.png("Level_grass_up.png", canvas);
    }
    {
        // At (568, 49): a plank along the bottom of the view with grass growing over its edge.
        Canvas canvas(kViewWidth, 110);
        cairo_t* cr = canvas.cr();
        const auto plank = [](cairo_t* c) { cairo_rectangle(c, 0, 46, kViewWidth, 64); };
        softShadow(canvas, plank, 8, 0, -4, rgb(0, 0, 0, 0.5));
        paintWood(canvas, plank, 0, 46, kViewWidth, 64, palette::kWood, 303);
        cairo_rectangle(cr, 0, 46, kViewWidth, 5);
        fillWith(cr, goldGradient(46, 51));
        cairo_new_path(cr);
        drawGrass(canvas, 54, 40, -1, 304);
        out.png("Level_grass_back.png", canvas);
    }
}

// Hanging signs 320 x 216 at y 470: two ropes from behind the beam, the sign below them. The top
// stays under the counters at y 605, so a touch on a counter never lands on a sign.
void writeModeSign(AssetWriter& out, int mode) {
    const char* names[] = {"PRACTISE", "CLASSIC", "PLAY RISK"};
    const char* lines[] = {"No stake, just play", "Play for chips, no powers", "Play for chips with powers"};
    const Rgba ribbons[] = {rgb(40, 150, 70), rgb(46, 110, 190), rgb(200, 50, 40)};
    Canvas canvas(320, 216);
    cairo_t* cr = canvas.cr();
    for (const double x : {70.0, 250.0}) {
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x, 34);
        setColor(cr, rgb(60, 36, 16));
        cairo_set_line_width(cr, 6);
        cairo_stroke_preserve(cr);
        setColor(cr, rgb(190, 150, 90));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    drawPanel(canvas, 10, 24, 300, 186, 22, 12, Interior::Dark, 310 + mode);
    drawRibbon(canvas, 160, 50, 200, 44, ribbons[mode - 1]);
    drawText(canvas, names[mode - 1], 160, 48, fitted(cr, names[mode - 1], goldTitle(28), 180));
    switch (mode) {
        case 1:
            drawTiltedDie(canvas, 128, 122, 52, 5, -0.3);
            drawTiltedDie(canvas, 192, 126, 52, 1, 0.25);
            break;
        case 2:
            drawTiltedDie(canvas, 120, 124, 50, 6, -0.2);
            drawChipStack(canvas, 196, 142, 26, 3, palette::kRed);
            drawChip(canvas, 236, 132, 18, palette::kBlue);
            break;
        default:
            drawPowerBadge(canvas, 1, 104, 124, 24, true);
            drawPowerBadge(canvas, 4, 160, 124, 24, true);
            drawChipStack(canvas, 220, 140, 24, 4, palette::kRed);
            break;
    }
    TextStyle caption = outlinedWhite(17);
    caption.fill = rgb(255, 240, 210);
    drawText(canvas, lines[mode - 1], 160, 182, fitted(cr, lines[mode - 1], caption, 270));
    out.png("Mode_Level_" + std::to_string(mode) + "_1.png", canvas);
}

// A dark counter plate with a well for the number the screen writes at numberX (no well for width 0),
// the well `wellInset` inside the image's top and bottom edges.
void drawCounterPlate(Canvas& canvas, double numberX, double wellWidth, double plateInset = 4,
                      double wellInset = 12) {
    cairo_t* cr = canvas.cr();
    const double w = canvas.width(), h = canvas.height();
    const double plateHeight = h - 2 * plateInset, wellHeight = h - 2 * wellInset;
    const auto plate = [=](cairo_t* c) { roundedRect(c, 2, plateInset, w - 4, plateHeight, plateHeight / 2); };
    softShadow(canvas, plate, 4, 0, 2, rgb(0, 0, 0, 0.5));
    plate(cr);
    fillWith(cr, linearGradient(0, plateInset, 0, h - plateInset, {{0, rgb(96, 56, 28)}, {1, rgb(48, 26, 12)}}));
    goldRim(cr, plateInset, h - plateInset, 2.5);
    cairo_new_path(cr);
    if (wellWidth > 0) drawWell(canvas, numberX - wellWidth / 2, wellInset, wellWidth, wellHeight, wellHeight / 2);
}

void writeCounters(AssetWriter& out) {
    {
        // Powers at (934, 610): a bolt at the left, the count at (104, 32), the buy button over the
        // right end at x 166.
        Canvas canvas(170, 60);
        drawCounterPlate(canvas, 104, 68);
        cairo_t* cr = canvas.cr();
        boltPath(cr, 34, 30, 40);
        fillWith(cr, goldGradient(10, 50));
        setColor(cr, rgb(60, 24, 0));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        out.png("Booster_Penal.png", canvas);
    }
    {
        // Chips at (215, 605): the turning chip icon over the left end, the count in the middle,
        // the buy button over the right end. The screens write the count at the middle, or (the
        // power packs) at (110, 20): 40 high, the well holds both.
        Canvas canvas(240, 40);
        drawCounterPlate(canvas, 115, 130, 3, 7);
        out.png("Mode_Chips_Penal.png", canvas);
    }
    for (const char* name : {"Booster_Btn.png", "Mode_Chips_Btn.png"}) {
        Canvas canvas(58, 58);
        drawRoundButton(canvas, 29, 28, 24, buttons::kGreen);
        drawGlyph(canvas, Glyph::Plus, 29, 28, 28);
        out.png(name, canvas);
    }
    {
        Canvas canvas(50, 50);
        drawChip(canvas, 25, 24, 21, palette::kRed);
        out.png("Mode_Chips.png", canvas);
    }
}

// A small wheel of eight coloured sectors.
void drawMiniWheel(Canvas& canvas, double cx, double cy, double radius) {
    cairo_t* cr = canvas.cr();
    const Rgba colors[] = {palette::kRed, palette::kGold, palette::kBlue, palette::kGreen};
    for (int i = 0; i < 8; ++i) {
        cairo_move_to(cr, cx, cy);
        cairo_arc(cr, cx, cy, radius, i * kPi / 4, (i + 1) * kPi / 4);
        cairo_close_path(cr);
        setColor(cr, colors[i % 4]);
        cairo_fill(cr);
    }
    circle(cr, cx, cy, radius);
    goldRim(cr, cy - radius, cy + radius, 4);
    cairo_new_path(cr);
}

void writeSpinButton(AssetWriter& out) {
    {
        // At (935, 66): the wheel sits over its left part (853, 78); the countdown panel covers the
        // lower right (977, 50) while the next free spin is waiting.
        Canvas canvas(270, 96);
        drawButtonBody(canvas, 4, 4, 262, 86, 26, buttons::kGold);
        TextStyle title = outlinedWhite(22);
        drawText(canvas, "FREE SPIN", 177, 30, title);
        TextStyle hint = inkText(15);
        hint.fill = palette::kBrownText;
        drawText(canvas, "Tap to spin!", 177, 62, hint);
        out.png("Level_Spiner_Chips.png", canvas);
    }
    {
        Canvas canvas(100, 100);
        drawMiniWheel(canvas, 50, 50, 44);
        out.png("Level_Spiner_Back.png", canvas);
    }
    {
        Canvas canvas(100, 100);
        cairo_t* cr = canvas.cr();
        cairo_move_to(cr, 50, 20);
        cairo_line_to(cr, 42, 2);
        cairo_line_to(cr, 58, 2);
        cairo_close_path(cr);
        fillWith(cr, goldGradient(2, 20));
        setColor(cr, rgb(70, 30, 0));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        circle(cr, 50, 50, 11);
        fillWith(cr, radialGradient(47, 46, 0, 12, {{0, palette::kGoldLight}, {1, palette::kGoldDark}}));
        goldRim(cr, 39, 61, 2);
        out.png("Level_Spiner_Front.png", canvas);
    }
    {
        // At (977, 50), the countdown written 10 left of its middle ("00:59:59" is about 100 wide).
        // Both places are mapped to the view, so on wider screens the panel moves right of the
        // button (42 points apart at 16:9, 49 at 21:9): 150 wide, it stays inside the button.
        Canvas canvas(150, 40);
        cairo_t* cr = canvas.cr();
        roundedRect(cr, 2, 2, 146, 36, 18);
        fillWith(cr, linearGradient(0, 2, 0, 38, {{0, palette::kCream}, {1, palette::kParchment}}));
        goldRim(cr, 2, 38, 2);
        out.png("Level_Spiner_Panel.png", canvas);
    }
    for (int frame = 1; frame <= 3; ++frame) {
        // Twinkles around the wheel, a different set lit in each frame.
        Canvas canvas(130, 130);
        cairo_t* cr = canvas.cr();
        for (int i = 0; i < 9; ++i) {
            if (i % 3 != frame - 1) continue;
            const double a = i * 2 * kPi / 9 + 0.3;
            sparklePath(cr, 65 + 56 * std::cos(a), 65 + 56 * std::sin(a), 9);
        }
        setColor(cr, rgb(255, 255, 220));
        cairo_fill(cr);
        out.png("Level_Spiner_Ani_" + std::to_string(frame) + ".png", canvas);
    }
}

void writeVideoButton(AssetWriter& out) {
    {
        // At (192, 66): the video icon animates at (45, 79) from the bottom left, the reward amount is
        // written at (154, 40) and the chances left at (233, 96) on the yellow badge. The chip keeps
        // clear of the reward text at its widest, the reward timer ("02:59:59", to x 206).
        Canvas canvas(260, 116);
        drawButtonBody(canvas, 4, 14, 252, 96, 26, buttons::kGold);
        TextStyle caption = outlinedWhite(17);
        drawText(canvas, "FREE CHIPS", 140, 38, caption);
        drawChip(canvas, 230, 76, 14, palette::kRed);
        cairo_t* cr = canvas.cr();
        circle(cr, 233, 20, 17);
        fillWith(cr, radialGradient(229, 16, 0, 19, {{0, rgb(255, 255, 200)}, {1, rgb(250, 214, 60)}}));
        setColor(cr, palette::kBrownText);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        out.png("Level_Video_Btn_Chip.png", canvas);
    }
    for (int frame = 1; frame <= 2; ++frame) {
        Canvas canvas(76, 64);
        drawButtonBody(canvas, 6, 6, 64, 52, 14, frame == 1 ? buttons::kRed : buttons::kOrange);
        drawGlyph(canvas, Glyph::Video, 38, 32, frame == 1 ? 40 : 44);
        out.png("Level_Video_Btn_Ani_" + std::to_string(frame) + ".png", canvas);
    }
    {
        Canvas canvas(64, 64);
        drawRoundButton(canvas, 32, 31, 27, buttons::kOrange);
        drawGlyph(canvas, Glyph::Home, 32, 31, 30);
        out.png("setting_Home.png", canvas);
    }
    {
        Canvas canvas(64, 64);
        drawRoundButton(canvas, 32, 31, 27, buttons::kOrange);
        drawGlyph(canvas, Glyph::ArrowLeft, 30, 31, 30);
        out.png("setting_Previous.png", canvas);
    }
}

void writeLevelScreenParts(AssetWriter& out) {
    {
        // 260 x 215: the screen writes "GOAL" at (135, 176) and its value at (130, 142) in the upper
        // part, "POINTS" at (169, 82) and the win at (162, 45) in the lower part beside the coin (75, 48).
        Canvas canvas(260, 215);
        cairo_t* cr = canvas.cr();
        drawPanel(canvas, 4, 4, 252, 205, 20, 10, Interior::Cream, 401);
        cairo_rectangle(cr, 24, 105, 212, 2);
        setColor(cr, rgb(160, 100, 40, 0.5));
        cairo_fill(cr);
        roundedRect(cr, 18, 110, 224, 88, 10);
        setColor(cr, rgb(200, 140, 60, 0.14));
        cairo_fill(cr);
        out.png("Level_pop.png", canvas);
    }
    {
        // The selected box's mark, behind the box and centred on it: a bright gold ring with a glow
        // that stands out round the box's edge, told by its shape as well as its colour.
        Canvas canvas(300, 255);
        cairo_t* cr = canvas.cr();
        const auto ring = [](cairo_t* c) { roundedRect(c, 12, 12, 276, 231, 28); };
        glow(canvas, ring, 10, rgb(255, 210, 60, 0.9));
        ring(cr);
        setColor(cr, rgb(255, 236, 140));
        cairo_set_line_width(cr, 8);
        cairo_stroke(cr);
        out.png("Level_Selected.png", canvas);
    }
    {
        // On the selected box's top right corner: a green badge with a white tick.
        Canvas canvas(52, 52);
        cairo_t* cr = canvas.cr();
        const auto badge = [](cairo_t* c) { circle(c, 26, 26, 21); };
        softShadow(canvas, badge, 3, 0, 2, rgb(0, 0, 0, 0.5));
        badge(cr);
        fillWith(cr, radialGradient(22, 20, 0, 26, {{0, rgb(110, 210, 100)}, {1, rgb(24, 120, 44)}}));
        cairo_new_path(cr);
        badge(cr);
        goldRim(cr, 5, 47, 2.5);
        cairo_new_path(cr);
        cairo_move_to(cr, 15, 27);
        cairo_line_to(cr, 23, 35);
        cairo_line_to(cr, 38, 18);
        setColor(cr, palette::kWhite);
        cairo_set_line_width(cr, 5.5);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
        out.png("Level_Check.png", canvas);
    }
    const Rgba coinColors[] = {palette::kGreen, palette::kBlue, palette::kRed, rgb(40, 40, 46)};
    for (int level = 1; level <= 4; ++level) {
        Canvas canvas(64, 64);
        drawChip(canvas, 32, 31, 27, coinColors[level - 1]);
        TextStyle number = outlinedWhite(20);
        number.shadow = {0, 0, 0, 0};
        drawText(canvas, std::to_string(level), 32, 31, number);
        out.png("Level_Coin_" + std::to_string(level) + ".png", canvas);
    }
    {
        Canvas canvas(200, 80);
        drawLabelButton(canvas, "START", buttons::kGreen, 34);
        out.png("Start_Btn.png", canvas);
    }
    {
        // At (550, 120): the knob slides along the groove from x 370 to 730 (image 50 to 410). One
        // tick a stake step, where the knob stands for each of level 1's 18 rows (20 apart).
        Canvas canvas(460, 56);
        cairo_t* cr = canvas.cr();
        drawCounterPlate(canvas, 230, 0);
        roundedRect(cr, 46, 22, 368, 12, 6);
        setColor(cr, rgb(20, 10, 4));
        cairo_fill(cr);
        for (int row = 1; row <= 18; ++row) {
            cairo_rectangle(cr, 50 + (row - 1) * 20 - 1, 38, 2, 6);
        }
        setColor(cr, rgb(255, 220, 150, 0.6));
        cairo_fill(cr);
        // No end labels: the knob rests on either end of the track (x 50 and 410 here).
        out.png("Bet_Back_penal.png", canvas);
    }
    {
        Canvas canvas(48, 64);
        cairo_t* cr = canvas.cr();
        const auto knob = [](cairo_t* c) { roundedRect(c, 6, 4, 36, 54, 12); };
        softShadow(canvas, knob, 4, 0, 3, rgb(0, 0, 0, 0.6));
        knob(cr);
        fillWith(cr,
                 linearGradient(6, 0, 42, 0,
                                {{0, palette::kGoldLight}, {0.5, palette::kGold}, {1, palette::kGoldDark}}));
        goldRim(cr, 4, 58, 2);
        cairo_new_path(cr);
        for (int i = 0; i < 3; ++i) cairo_rectangle(cr, 15, 22 + i * 8, 18, 2.5);
        setColor(cr, rgb(110, 60, 10, 0.8));
        cairo_fill(cr);
        out.png("BET_Btn.png", canvas);
    }
}

}  // namespace

void generateSelectionArt(AssetWriter& out) {
    writeBackdrop(out);
    writeGrassStrips(out);
    for (int mode = 1; mode <= 3; ++mode) writeModeSign(out, mode);
    writeCounters(out);
    writeSpinButton(out);
    writeVideoButton(out);
    writeLevelScreenParts(out);
}

}  // namespace artgen
