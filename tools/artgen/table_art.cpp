// The table itself: the felt with its wooden score side, the score-sheet rows, the stake panel,
// the dice cup with its idle glow, and the table's own buttons and plates.
//
// Design points are pixels; the background is drawn with y downwards, so a design point (x, y)
// sits at image (x, 640 - y).
#include <cmath>
#include <numbers>
#include <string>

#include "tools/artgen/generators.h"
#include "tools/artgen/icons.h"
#include "tools/artgen/materials.h"

namespace artgen {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kViewWidth = 1136, kViewHeight = 640;
double imageY(double designY) {
    return kViewHeight - designY;
}

// Where the game places things on the table (design points).
constexpr double kBoardRowY[6] = {103, 172, 240, 308, 376, 443};
constexpr double kBoardFirstSlotX = 349, kBoardSlotStep = 68;
constexpr double kScoreRowCentreX = 134, kScoreRowTopY = 462, kScoreRowStep = 36;
constexpr double kScoreRowWidth = 232, kScoreRowHeight = 34;

void drawScoreSide(Canvas& canvas) {
    cairo_t* cr = canvas.cr();
    // To x 264, so that the felt can start at 270: the powers stand at x 300 with a radius of 25
    // and must sit inside the felt's rim, not across it.
    const auto side = [](cairo_t* c) { roundedRect(c, 8, 8, 256, 624, 16); };
    softShadow(canvas, side, 8, 3, 0, rgb(0, 0, 0, 0.6));
    paintWood(canvas, side, 8, 8, 256, 624, palette::kWood, 11, true);
    side(cr);
    goldRim(cr, 8, 632, 3);
    cairo_new_path(cr);

    // The sheet: a dark leather inset holding the ten round rows.
    const double sheetTop = imageY(490), sheetBottom = imageY(112);
    const auto sheet = [=](cairo_t* c) { roundedRect(c, 14, sheetTop, 244, sheetBottom - sheetTop, 10); };
    sheet(cr);
    fillWith(cr, linearGradient(0, sheetTop, 0, sheetBottom, {{0, rgb(40, 26, 18)}, {1, rgb(22, 14, 9)}}));
    cairo_new_path(cr);
    innerShadow(canvas, sheet, 8, rgb(0, 0, 0, 0.8));
    sheet(cr);
    goldRim(cr, sheetTop, sheetBottom, 1.5);
    cairo_new_path(cr);
    // Empty row slots with their numbers, so the sheet reads as a sheet before the rounds fill it.
    TextStyle faint = inkText(22);
    faint.fill = rgb(255, 230, 190, 0.16);
    for (int round = 1; round <= 10; ++round) {
        const double cy = imageY(kScoreRowTopY - kScoreRowStep * (round - 1));
        const double left = kScoreRowCentreX - kScoreRowWidth / 2;
        roundedRect(cr, left + 1, cy - 14, kScoreRowWidth - 2, 28, 9);
        setColor(cr, rgb(255, 255, 255, 0.04));
        cairo_fill_preserve(cr);
        setColor(cr, rgb(255, 225, 170, 0.12));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        char number[8];
        std::snprintf(number, sizeof number, "%.2d", round);
        drawText(canvas, number, left + 19, cy, faint);
    }

    // The game total under the sheet.
    const double plateCy = imageY(46);
    drawWell(canvas, 16, plateCy - 24, 240, 48, 12);
    TextStyle caption = inkText(12);
    caption.fill = rgb(255, 214, 120, 0.85);
    drawText(canvas, "TOTAL", 44, plateCy, caption);
}

void drawFeltArea(Canvas& canvas) {
    cairo_t* cr = canvas.cr();
    const double x = 270, y = 8, w = kViewWidth - 278, h = kViewHeight - 16;
    const auto felt = [=](cairo_t* c) { roundedRect(c, x, y, w, h, 20); };
    paintFelt(canvas, felt, palette::kFelt, 21);
    innerShadow(canvas, felt, 18, rgb(0, 0, 0, 0.7));
    felt(cr);
    goldRim(cr, y, y + h, 2.5);
    cairo_new_path(cr);
    // A stitched seam just inside the rail.
    roundedRect(cr, x + 12, y + 12, w - 24, h - 24, 12);
    const double dash[] = {7, 5};
    cairo_set_dash(cr, dash, 2, 0);
    setColor(cr, rgb(190, 240, 200, 0.22));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);

    // The kept-dice board: faint sunken squares where kept dice go, row r having 7 - r slots.
    for (int row = 0; row < 6; ++row) {
        for (int slot = 0; slot < 6 - row; ++slot) {
            const double cx = kBoardFirstSlotX + kBoardSlotStep * slot, cy = imageY(kBoardRowY[row]);
            const auto square = [=](cairo_t* c) { roundedRect(c, cx - 29, cy - 29, 58, 58, 11); };
            square(cr);
            setColor(cr, rgb(0, 40, 16, 0.22));
            cairo_fill(cr);
            square(cr);
            setColor(cr, rgb(200, 255, 210, 0.13));
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
        }
    }

    // The band across the top that holds the powers, their count, the mode and the help button.
    const double bandTop = imageY(602), bandBottom = imageY(538);
    roundedRect(cr, 280, bandTop, 604, bandBottom - bandTop, 14);
    setColor(cr, rgb(0, 20, 8, 0.32));
    cairo_fill_preserve(cr);
    setColor(cr, rgb(255, 220, 140, 0.25));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    drawWell(canvas, 694, imageY(565) - 17, 122, 34, 10);

    // The empty felt right of the cup: an embossed name and a few chips.
    cairo_save(cr);
    cairo_translate(cr, 1030, 300);
    cairo_rotate(cr, -kPi / 2);
    TextStyle emboss = inkText(74);
    emboss.fill = rgb(0, 40, 14, 0.35);
    drawText(canvas, "FARKLE", 2, 3, emboss);
    emboss.fill = rgb(140, 220, 150, 0.12);
    drawText(canvas, "FARKLE", 0, 0, emboss);
    cairo_restore(cr);
    drawChipStack(canvas, 968, imageY(70), 26, 5, palette::kRed);
    drawChipStack(canvas, 1030, imageY(58), 26, 3, palette::kBlue);
    drawChipStack(canvas, 1088, imageY(80), 26, 6, rgb(30, 30, 36));
}

// The table's layer is centred on screens of another shape (and scaled by 1.05 on wide ones), so
// the background reaches past the design area with more of the dark wooden table: far enough for
// a 21:9 phone and a 4:3 tablet. The design area, in the middle, is drawn exactly as on a 16:9
// screen, where the surround falls outside the view.
constexpr int kSurroundX = 144, kSurroundY = 106;

void writeBackground(AssetWriter& out) {
    Canvas table(kViewWidth, kViewHeight);
    paintWood(
        table, [](cairo_t* c) { cairo_rectangle(c, 0, 0, kViewWidth, kViewHeight); }, 0, 0, kViewWidth,
        kViewHeight, palette::kWoodDark, 3);
    drawFeltArea(table);
    drawScoreSide(table);

    const int width = kViewWidth + 2 * kSurroundX, height = kViewHeight + 2 * kSurroundY;
    Canvas canvas(width, height);
    paintWood(
        canvas, [=](cairo_t* c) { cairo_rectangle(c, 0, 0, width, height); }, 0, 0, width, height,
        palette::kWoodDark, 4);
    cairo_t* cr = canvas.cr();
    // A soft shadow under the design area's edge, so the surround reads as the table top beyond it.
    const auto area = [](cairo_t* c) { cairo_rectangle(c, kSurroundX, kSurroundY, kViewWidth, kViewHeight); };
    Canvas shadow(width, height);
    area(shadow.cr());
    setColor(shadow.cr(), rgb(0, 0, 0, 0.8));
    cairo_fill(shadow.cr());
    blurSurface(shadow.surface(), 10);
    cairo_set_source_surface(cr, shadow.surface(), 0, 0);
    cairo_paint(cr);
    cairo_set_source_surface(cr, table.surface(), kSurroundX, kSurroundY);
    cairo_paint(cr);
    out.png("Play_BG.png", canvas);
}

void writeAdStrip(AssetWriter& out) {
    Canvas canvas(kViewWidth, 120);
    cairo_t* cr = canvas.cr();
    paintWood(
        canvas, [](cairo_t* c) { cairo_rectangle(c, 0, 0, kViewWidth, 120); }, 0, 0, kViewWidth, 120,
        palette::kWoodDark, 5);
    cairo_rectangle(cr, 0, 0, kViewWidth, 40);
    fillWith(cr, linearGradient(0, 0, 0, 40, {{0, rgb(0, 0, 0, 0.45)}, {1, rgb(0, 0, 0, 0)}}));
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0, kViewWidth, 4);
    fillWith(cr, goldGradient(0, 4));
    out.png("Ad_Size.png", canvas);
}

void writeScoreRows(AssetWriter& out) {
    const double w = kScoreRowWidth, h = kScoreRowHeight;
    {
        Canvas canvas(static_cast<int>(w), static_cast<int>(h));
        cairo_t* cr = canvas.cr();
        const auto pill = [=](cairo_t* c) { roundedRect(c, 1, 1, w - 2, h - 2, 10); };
        pill(cr);
        fillWith(cr, linearGradient(0, 0, 0, h,
                                    {{0, rgb(96, 196, 112)}, {0.5, rgb(40, 140, 66)}, {1, rgb(18, 90, 40)}}));
        cairo_new_path(cr);
        // The round number's tab at the left.
        cairo_save(cr);
        pill(cr);
        cairo_clip(cr);
        cairo_rectangle(cr, 0, 0, 38, h);
        setColor(cr, rgb(0, 40, 12, 0.35));
        cairo_fill(cr);
        cairo_rectangle(cr, 38, 3, 1.5, h - 6);
        setColor(cr, rgb(255, 230, 150, 0.5));
        cairo_fill(cr);
        cairo_rectangle(cr, 2, 2, w - 4, h * 0.42);
        setColor(cr, rgb(255, 255, 255, 0.16));
        cairo_fill(cr);
        cairo_restore(cr);
        pill(cr);
        goldRim(cr, 0, h, 1.6);
        out.png("Score_Green_Penal.png", canvas);
    }
    {
        Canvas canvas(static_cast<int>(w), static_cast<int>(h));
        cairo_t* cr = canvas.cr();
        const auto pill = [=](cairo_t* c) { roundedRect(c, 2, 2, w - 4, h - 4, 10); };
        pill(cr);
        setColor(cr, rgb(255, 60, 40, 0.22));
        cairo_fill(cr);
        glow(
            canvas,
            [=](cairo_t* c) {
                cairo_set_fill_rule(c, CAIRO_FILL_RULE_EVEN_ODD);
                roundedRect(c, 1, 1, w - 2, h - 2, 11);
                roundedRect(c, 4, 4, w - 8, h - 8, 8);
            },
            2, rgb(255, 80, 40, 0.9));
        pill(cr);
        setColor(cr, rgb(255, 90, 60));
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        out.png("Score_Red_Penal.png", canvas);
    }
}

void writeStakePanel(AssetWriter& out) {
    // Centre (135, 555); the values are written at x = 174 and y = 594 (bet), 558 (goal), 522 (win).
    const double w = 250, h = 120;
    Canvas canvas(static_cast<int>(w), static_cast<int>(h));
    cairo_t* cr = canvas.cr();
    const auto plate = [=](cairo_t* c) { roundedRect(c, 2, 2, w - 4, h - 4, 14); };
    paintWood(canvas, plate, 2, 2, w - 4, h - 4, palette::kWoodLight, 31);
    plate(cr);
    goldRim(cr, 2, h - 2, 2.5);
    cairo_new_path(cr);
    const double top = 555 + h / 2;
    const char* captions[] = {"BET", "GOAL", "WIN"};
    const double rowsY[] = {594, 558, 522};
    const double valueX = 174 - (135 - w / 2);
    TextStyle caption = outlinedWhite(17);
    caption.fill = palette::kGoldLight;
    for (int i = 0; i < 3; ++i) {
        const double cy = top - rowsY[i];
        drawText(canvas, captions[i], 14, cy, caption, Align::Left);
        drawWell(canvas, valueX - 66, cy - 15, 132, 30, 9);
    }
    out.png("Bid_Coin_Penal.png", canvas);
}

// The cup lies on its side with the mouth to the upper left, where the dice come out; the game
// turns it about its base (anchor (0.7, 0.3)) when it shakes.
void drawCup(Canvas& canvas, double mouthX, double mouthY, double baseX, double baseY) {
    cairo_t* cr = canvas.cr();
    const double length = std::hypot(baseX - mouthX, baseY - mouthY);
    const double angle = std::atan2(baseY - mouthY, baseX - mouthX);
    const double mouthR = 48, baseR = 38, depth = 15;
    softShadow(
        canvas,
        [=](cairo_t* c) {
            cairo_save(c);
            cairo_translate(c, (mouthX + baseX) / 2 + 6, std::max(mouthY, baseY) + 30);
            cairo_scale(c, 1, 0.28);
            circle(c, 0, 0, length * 0.85);
            cairo_restore(c);
        },
        10, 0, 0, rgb(0, 0, 0, 0.55));
    cairo_save(cr);
    cairo_translate(cr, mouthX, mouthY);
    cairo_rotate(cr, angle);
    // Body (leather), from the mouth (x = 0) to the base (x = length).
    const auto body = [=](cairo_t* c) {
        cairo_move_to(c, 0, -mouthR);
        cairo_line_to(c, length, -baseR);
        cairo_save(c);
        cairo_translate(c, length, 0);
        cairo_scale(c, depth * 0.8 / baseR, 1);
        cairo_arc(c, 0, 0, baseR, -kPi / 2, kPi / 2);
        cairo_restore(c);
        cairo_line_to(c, 0, mouthR);
        cairo_close_path(c);
    };
    body(cr);
    fillWith(cr, linearGradient(0, -mouthR, 0, mouthR,
                                {{0, rgb(120, 40, 28)},
                                 {0.25, rgb(196, 84, 52)},
                                 {0.55, rgb(138, 46, 30)},
                                 {1, rgb(58, 16, 10)}}));
    setColor(cr, rgb(40, 10, 4));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Gold bands near the mouth and the base, and a stitched seam between them.
    for (const double at : {10.0, length - 10}) {
        const double r = mouthR + (baseR - mouthR) * at / length;
        cairo_save(cr);
        cairo_translate(cr, at, 0);
        cairo_scale(cr, depth / mouthR, 1);
        cairo_arc(cr, 0, 0, r, -kPi / 2, kPi / 2);
        cairo_restore(cr);
        strokeWith(cr, goldGradient(-r, r), 6);
        cairo_new_path(cr);
    }
    const double dash[] = {4, 4};
    cairo_set_dash(cr, dash, 2, 0);
    for (const double side : {-0.62, 0.62}) {
        cairo_move_to(cr, 18, side * mouthR);
        cairo_line_to(cr, length - 18, side * baseR);
    }
    setColor(cr, rgb(255, 210, 150, 0.6));
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    // The open mouth: dark inside, a die showing, a thick gold lip.
    cairo_save(cr);
    cairo_scale(cr, depth / mouthR, 1);
    circle(cr, 0, 0, mouthR);
    cairo_restore(cr);
    fillWith(cr, radialGradient(0, 0, 0, mouthR, {{0, rgb(40, 12, 6)}, {1, rgb(10, 2, 0)}}));
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_scale(cr, depth / mouthR, 1);
    circle(cr, 0, 0, mouthR);
    cairo_restore(cr);
    strokeWith(cr, goldGradient(-mouthR, mouthR), 6);
    cairo_new_path(cr);
    cairo_restore(cr);
}

void writeCup(AssetWriter& out) {
    // 200 x 180 with anchor (0.7, 0.3) at design (848, 86): the mouth at design (786, 130), where the
    // dice appear, is image (78, 82); the base sits around the anchor (140, 126).
    Canvas canvas(200, 180);
    drawCup(canvas, 78, 82, 160, 128);
    // A die peeking out of the mouth.
    cairo_t* cr = canvas.cr();
    cairo_save(cr);
    cairo_translate(cr, 66, 70);
    cairo_rotate(cr, -0.5);
    Canvas die(60, 60);
    drawDie(die, 30, 30, 30, 5, {.shadow = false});
    cairo_set_source_surface(cr, die.surface(), -30, -30);
    cairo_paint_with_alpha(cr, 0.9);
    cairo_restore(cr);
    out.png("Dice_Cup.png", canvas);
}

void writeCupIdleFrames(AssetWriter& out) {
    // Behind the cup, centred at design (827, 130); the cup's middle is design (827, 106), which is
    // image (130, 144) here. Two frames alternate: the rays turn and the glow breathes.
    for (int frame = 0; frame < 2; ++frame) {
        Canvas canvas(260, 240);
        cairo_t* cr = canvas.cr();
        const double cx = 130, cy = 144;
        circle(cr, cx, cy, 118);
        fillWith(cr, radialGradient(cx, cy, 10, 118,
                                    {{0, rgb(255, 230, 120, frame ? 0.75 : 0.6)},
                                     {0.5, rgb(255, 190, 60, 0.3)},
                                     {1, rgb(255, 170, 40, 0)}}));
        cairo_new_path(cr);
        const int rays = 12;
        for (int i = 0; i < rays; ++i) {
            const double a = i * 2 * kPi / rays + frame * kPi / rays;
            cairo_move_to(cr, cx, cy);
            cairo_line_to(cr, cx + 118 * std::cos(a - 0.08), cy + 118 * std::sin(a - 0.08));
            cairo_line_to(cr, cx + 118 * std::cos(a + 0.08), cy + 118 * std::sin(a + 0.08));
            cairo_close_path(cr);
        }
        fillWith(
            cr, radialGradient(cx, cy, 30, 118, {{0, rgb(255, 240, 170, 0.45)}, {1, rgb(255, 240, 170, 0)}}));
        cairo_new_path(cr);
        for (int i = 0; i < 5; ++i) {
            const double a = i * 1.3 + frame * 0.6;
            sparklePath(cr, cx + 96 * std::cos(a), cy + 86 * std::sin(a), 7 + 3 * ((i + frame) % 2));
        }
        setColor(cr, rgb(255, 255, 220, 0.9));
        cairo_fill(cr);
        out.png(frame == 0 ? "Dice_Cup_1.png" : "Dice_Cup_02.png", canvas);
    }
}

void writeTableButtons(AssetWriter& out) {
    {
        Canvas canvas(150, 46);
        cairo_t* cr = canvas.cr();
        roundedRect(cr, 3, 3, 144, 40, 20);
        setColor(cr, rgb(40, 14, 0, 0.72));
        cairo_fill_preserve(cr);
        goldRim(cr, 3, 43, 2);
        TextStyle style = outlinedWhite(17);
        style.fill = palette::kGoldLight;
        drawText(canvas, "TAP TO ROLL", 75, 23, fitted(cr, "TAP TO ROLL", style, 130));
        out.png("Tap_F.png", canvas);
    }
    {
        Canvas canvas(214, 58);
        drawLabelButton(canvas, "TAP TO BANK", buttons::kGreen, 23);
        out.png("Tap to bank.png", canvas);
    }
    {
        Canvas canvas(64, 64);
        drawRoundButton(canvas, 32, 31, 28, buttons::kOrange);
        drawGlyph(canvas, Glyph::Pause, 32, 31, 28);
        out.png("Push_btn.png", canvas);
    }
    {
        Canvas canvas(64, 64);
        drawRoundButton(canvas, 32, 31, 28, buttons::kBlue);
        drawGlyph(canvas, Glyph::Question, 32, 32, 36);
        out.png("Help_Btn.png", canvas);
    }
    {
        // The power stock: a bolt at the left, the count written at (75, 28).
        Canvas canvas(100, 56);
        cairo_t* cr = canvas.cr();
        const auto plate = [](cairo_t* c) { roundedRect(c, 2, 4, 96, 48, 14); };
        softShadow(canvas, plate, 4, 0, 2, rgb(0, 0, 0, 0.5));
        plate(cr);
        fillWith(cr, linearGradient(0, 4, 0, 52, {{0, rgb(90, 52, 26)}, {1, rgb(46, 24, 10)}}));
        goldRim(cr, 4, 52, 2);
        cairo_new_path(cr);
        boltPath(cr, 27, 28, 38);
        fillWith(cr, goldGradient(10, 46));
        setColor(cr, rgb(60, 24, 0));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        drawWell(canvas, 50, 12, 44, 32, 9);
        out.png("Pwer_p.png", canvas);
    }
    {
        // The caption left of the mode name (the name itself is written at design x = 755).
        Canvas canvas(120, 40);
        TextStyle style = outlinedWhite(18);
        style.fill = palette::kGoldLight;
        drawText(canvas, "MODE", 88, 20, style, Align::Right);
        out.png("Mode_Text.png", canvas);
    }
}

}  // namespace

void generateTableArt(AssetWriter& out) {
    writeBackground(out);
    writeAdStrip(out);
    writeScoreRows(out);
    writeStakePanel(out);
    writeCup(out);
    writeCupIdleFrames(out);
    writeTableButtons(out);
}

}  // namespace artgen
