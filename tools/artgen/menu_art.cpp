// The splash and home screens: the logo, the loading bar, the home buttons with their rotating
// glow, the heaps of coins and the spinning coin frames that fall in the background.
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

// The game's name in gold between two dice, over a "DICE GAME" ribbon; scale 1 is about 670 x 230.
void drawLogo(Canvas& canvas, double cx, double cy, double scale) {
    drawTiltedDie(canvas, cx - 290 * scale, cy - 6 * scale, 86 * scale, 5, -0.35);
    drawTiltedDie(canvas, cx + 290 * scale, cy - 2 * scale, 86 * scale, 1, 0.3);
    drawRibbon(canvas, cx, cy + 74 * scale, 260 * scale, 44 * scale, rgb(190, 38, 40));
    TextStyle small = outlinedWhite(24 * scale);
    small.fill = palette::kGoldLight;
    drawText(canvas, "DICE GAME", cx, cy + 72 * scale, small);
    TextStyle title = goldTitle(120 * scale);
    title.outlineWidth = 9 * scale;
    drawText(canvas, "FARKLE", cx, cy - 8 * scale, title);
}

void writeSplash(AssetWriter& out) {
    Canvas canvas(kViewWidth, kViewHeight);
    paintEdgelessBackdrop(canvas, palette::kFelt, 101);
    drawRays(canvas, 568, 250, 520, 24, rgb(255, 230, 140, 0.22));
    drawLogo(canvas, 568, 250, 1.0);
    out.png("SP_Bg.png", canvas);

    // The bar at (568, 200): the progress image fills the back's groove from the left. The groove
    // sits in the middle of the back; "LOADING..." rides above it in the same image, because the
    // background is stretched on wide and tall screens while the bar is not, and a caption drawn
    // into the background would slide onto the bar there.
    {
        Canvas back(600, 120);
        cairo_t* cr = back.cr();
        roundedRect(cr, 2, 42, 596, 36, 18);
        fillWith(cr, linearGradient(0, 42, 0, 78, {{0, rgb(20, 10, 4)}, {1, rgb(60, 36, 18)}}));
        goldRim(cr, 42, 78, 3);
        cairo_new_path(cr);
        TextStyle loading = outlinedWhite(22);
        drawText(back, "LOADING...", 300, 16, loading);
        out.png("SP_Loading_Back.png", back);
    }
    {
        Canvas bar(584, 26);
        cairo_t* cr = bar.cr();
        roundedRect(cr, 0, 0, 584, 26, 13);
        fillWith(cr,
                 linearGradient(0, 0, 0, 26,
                                {{0, rgb(255, 240, 150)}, {0.5, rgb(246, 176, 40)}, {1, rgb(190, 100, 10)}}));
        cairo_new_path(cr);
        for (int x = -20; x < 600; x += 28) {
            cairo_move_to(cr, x, 26);
            cairo_line_to(cr, x + 12, 0);
            cairo_line_to(cr, x + 24, 0);
            cairo_line_to(cr, x + 12, 26);
            cairo_close_path(cr);
        }
        cairo_save(cr);
        roundedRect(cr, 0, 0, 584, 26, 13);
        cairo_clip(cr);
        setColor(cr, rgb(255, 255, 255, 0.18));
        cairo_fill(cr);
        cairo_restore(cr);
        cairo_new_path(cr);
        out.png("SP_Loading_Progress.png", bar);
    }
}

// Scaled to cover the view: no frame at its edges, and its decoration stays inside the middle that
// every screen shape shows.
void writeHomeBackground(AssetWriter& out) {
    Canvas canvas(kViewWidth, kViewHeight);
    paintEdgelessBackdrop(canvas, palette::kFelt, 111);
    drawRays(canvas, 560, 120, 640, 28, rgb(255, 236, 160, 0.12));
    // Decoration away from the buttons (y 100-215) and the title (top): dice and chips at the sides.
    drawTiltedDie(canvas, 228, 300, 90, 6, -0.25);
    drawTiltedDie(canvas, 318, 382, 66, 2, 0.4);
    drawTiltedDie(canvas, 908, 292, 90, 3, 0.3);
    drawTiltedDie(canvas, 818, 374, 66, 4, -0.3);
    drawChip(canvas, 420, 330, 34, palette::kRed);
    drawChip(canvas, 700, 340, 30, palette::kBlue);
    drawChip(canvas, 760, 300, 26, rgb(40, 40, 46));
    out.png("mainscreen_Background.png", canvas);
}

void writeTitle(AssetWriter& out) {
    // At rest its centre is (560, 618): only the lower 132 rows show, so the sign hangs on ropes
    // from above the top of the view.
    Canvas canvas(600, 220);
    cairo_t* cr = canvas.cr();
    for (const double x : {130.0, 470.0}) {
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x, 104);
        setColor(cr, rgb(60, 36, 16));
        cairo_set_line_width(cr, 7);
        cairo_stroke_preserve(cr);
        setColor(cr, rgb(190, 150, 90));
        cairo_set_line_width(cr, 3.5);
        const double dash[] = {5, 3};
        cairo_set_dash(cr, dash, 2, 0);
        cairo_stroke(cr);
        cairo_set_dash(cr, nullptr, 0, 0);
    }
    drawPanel(canvas, 40, 92, 520, 120, 24, 10, Interior::Dark, 121);
    TextStyle title = goldTitle(88);
    title.outlineWidth = 7;
    drawText(canvas, "FARKLE", 300, 152, title);
    for (const double x : {78.0, 522.0}) {
        circle(cr, x, 152, 9);
        fillWith(cr, goldGradient(143, 161));
        cairo_new_path(cr);
    }
    out.png("mainscreen_title.png", canvas);
}

void writeHomeButtons(AssetWriter& out) {
    {
        Canvas canvas(240, 110);
        drawButtonBody(canvas, 6, 6, 228, 94, 34, buttons::kOrange);
        drawGlyph(canvas, Glyph::Play, 62, 52, 44);
        drawText(canvas, "PLAY", 146, 52, outlinedWhite(46));
        out.png("mainscreen_Play.png", canvas);
    }
    for (const bool on : {true, false}) {
        Canvas canvas(104, 104);
        drawRoundButton(canvas, 52, 51, 44, on ? buttons::kBlue : buttons::kGrey);
        drawGlyph(canvas, on ? Glyph::SoundOn : Glyph::SoundOff, 54, 51, 50);
        out.png(on ? "mainscreen_Sound.png" : "mainscreen_Sound_off.png", canvas);
    }
    {
        // The more-games button.
        Canvas canvas(104, 104);
        drawRoundButton(canvas, 52, 51, 44, buttons::kPurple);
        drawGlyph(canvas, Glyph::Grid, 52, 43, 36);
        TextStyle label = outlinedWhite(14);
        drawText(canvas, "MORE", 52, 74, label);
        out.png("mainscreen_Setting.png", canvas);
    }
    {
        Canvas canvas(140, 60);
        drawButtonBody(canvas, 3, 3, 134, 52, 22, buttons::kBlue);
        drawGlyph(canvas, Glyph::Heart, 34, 29, 30, rgb(255, 120, 130));
        drawText(canvas, "LIKE", 86, 29, outlinedWhite(24));
        out.png("BTN_FB_like.png", canvas);
    }
    {
        // Turns behind the home buttons: a ring of soft rays and twinkles.
        Canvas canvas(280, 280);
        cairo_t* cr = canvas.cr();
        drawRays(canvas, 140, 140, 138, 16, rgb(255, 226, 120, 0.55));
        circle(cr, 140, 140, 138);
        fillWith(cr, radialGradient(140, 140, 40, 138,
                                    {{0, rgb(255, 240, 180, 0.45)}, {1, rgb(255, 200, 80, 0)}}));
        cairo_new_path(cr);
        for (int i = 0; i < 8; ++i) {
            const double a = i * kPi / 4 + 0.2;
            sparklePath(cr, 140 + 112 * std::cos(a), 140 + 112 * std::sin(a), i % 2 ? 9 : 13);
        }
        setColor(cr, rgb(255, 255, 230, 0.95));
        cairo_fill(cr);
        out.png("Btn_Partical.png", canvas);
    }
}

void writeCoinHeap(AssetWriter& out) {
    // Centred at (568, 70) and scaled like the background, so a 4:3 tablet shows only columns 141
    // to 995 and loses the lowest rows: the two piles stand inside that, their lowest pieces'
    // middles above row 130. The middle stays low so the play button above it stays clear.
    Canvas canvas(kViewWidth, 150);
    struct Piece {
        double x, y, r;
        int kind;  // 0 gold coin, 1 silver coin, 2-4 chips
    };
    const Piece pieces[] = {
        {172, 112, 26, 0}, {212, 120, 24, 2}, {252, 108, 27, 0}, {190, 82, 25, 0},  {236, 76, 24, 3},
        {286, 122, 23, 1}, {170, 60, 22, 1},  {222, 46, 24, 0},  {272, 86, 22, 4},  {330, 128, 20, 0},
        {470, 130, 18, 2}, {640, 128, 18, 0}, {800, 128, 20, 1}, {964, 112, 26, 0}, {924, 120, 24, 3},
        {884, 108, 27, 0}, {946, 82, 25, 0},  {900, 76, 24, 2},  {850, 122, 23, 1}, {966, 60, 22, 1},
        {914, 46, 24, 0},  {864, 86, 22, 4},
    };
    const Rgba chipColors[] = {palette::kRed, palette::kBlue, palette::kGreen};
    for (const Piece& piece : pieces) {
        if (piece.kind <= 1)
            drawCoin(canvas, piece.x, piece.y, piece.r, 1.0, piece.kind == 1);
        else
            drawChip(canvas, piece.x, piece.y, piece.r, chipColors[piece.kind - 2]);
    }
    out.png("Coin_Objects.png", canvas);
}

void writeFallingCoins(AssetWriter& out) {
    // Five kinds, ten frames each: one full turn about the vertical axis.
    const Rgba chipColors[] = {palette::kRed, palette::kBlue, palette::kGreen};
    for (int kind = 1; kind <= 5; ++kind) {
        for (int frame = 1; frame <= 10; ++frame) {
            Canvas canvas(64, 64);
            const double turn = std::cos((frame - 1) * 2 * kPi / 10);
            if (kind <= 2) {
                drawCoin(canvas, 32, 32, 27, turn, kind == 2);
            } else {
                Canvas chip(64, 64);
                drawChip(chip, 32, 32, 27, chipColors[kind - 3]);
                cairo_t* cr = canvas.cr();
                const double sx = std::max(0.1, std::fabs(turn));
                // The chip's edge shows as a band while it turns.
                roundedRect(cr, 32 - 27 * sx - 2, 5, 27 * sx * 2 + 4, 54, 27 * sx + 2);
                setColor(cr, shade(chipColors[kind - 3], -0.45));
                cairo_fill(cr);
                cairo_save(cr);
                cairo_translate(cr, 32, 0);
                cairo_scale(cr, sx, 1);
                cairo_set_source_surface(cr, chip.surface(), -32, 0);
                cairo_paint(cr);
                cairo_restore(cr);
            }
            out.png("Coin_Animation_" + std::to_string(kind) + "_" + std::to_string(frame) + ".png", canvas);
        }
    }
}

}  // namespace

void generateMenuArt(AssetWriter& out) {
    writeSplash(out);
    writeHomeBackground(out);
    writeTitle(out);
    writeHomeButtons(out);
    writeCoinHeap(out);
    writeFallingCoins(out);
}

}  // namespace artgen
