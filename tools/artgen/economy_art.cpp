// The rewarded-video family: the offer panel, the loading overlay and the reward popup with its
// coin, light, timer and buttons (also used by the spin wheel's result popup).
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

void writeOfferPanel(AssetWriter& out) {
    {
        // Shown at scale 1.5 at (568, 320): 660 x 390 on screen. The offer text is written across
        // its middle (585, 375) and the watch button sits at (560, 245).
        Canvas canvas(440, 260);
        drawPanel(canvas, 6, 10, 428, 244, 16, 10, Interior::Velvet, 501);
        drawRibbon(canvas, 220, 22, 170, 30, rgb(40, 150, 70));
        TextStyle title = goldTitle(19);
        title.shadowBlur = 0;
        drawText(canvas, "FREE REWARD", 220, 21, title);
        out.png("Video_Penal.png", canvas);
    }
    {
        Canvas canvas(240, 72);
        drawButtonBody(canvas, 4, 3, 232, 62, 22, buttons::kGreen);
        drawGlyph(canvas, Glyph::Video, 44, 34, 34);
        drawText(canvas, "WATCH NOW", 140, 34, fitted(canvas.cr(), "WATCH NOW", outlinedWhite(24), 150));
        out.png("Watch_Now_Btn.png", canvas);
    }
}

void writeLoadingOverlay(AssetWriter& out) {
    {
        Canvas canvas(kViewWidth, kViewHeight);
        setColor(canvas.cr(), rgb(0, 0, 0, 0.72));
        cairo_paint(canvas.cr());
        out.png("BG_BLACK.png", canvas);
    }
    {
        // The spinner turns in the middle of this plate; the dotted "LOADING" frames sit under it.
        Canvas canvas(120, 120);
        cairo_t* cr = canvas.cr();
        roundedRect(cr, 4, 4, 112, 112, 24);
        setColor(cr, rgb(30, 16, 8, 0.92));
        cairo_fill_preserve(cr);
        goldRim(cr, 4, 116, 3);
        out.png("MN_Loading_bg.png", canvas);
    }
    {
        // A ring of dots growing brighter round the circle; it turns once a second.
        Canvas canvas(90, 90);
        cairo_t* cr = canvas.cr();
        for (int i = 0; i < 12; ++i) {
            const double a = i * 2 * kPi / 12;
            circle(cr, 45 + 32 * std::cos(a), 45 + 32 * std::sin(a), 3 + i * 0.45);
            setColor(cr, rgb(255, 214, 90, 0.2 + i * 0.065));
            cairo_fill(cr);
        }
        out.png("MN_Loading_0.png", canvas);
    }
    for (int dots = 1; dots <= 4; ++dots) {
        Canvas canvas(200, 40);
        const std::string text = "LOADING" + std::string(static_cast<std::size_t>(dots - 1), '.');
        drawText(canvas, text, 40, 20, outlinedWhite(24), Align::Left);
        out.png("MN_Loading_" + std::to_string(dots) + ".png", canvas);
    }
}

void writeRewardPopup(AssetWriter& out) {
    {
        // 560 x 420 at (568, 320): the panel from y 500 down to 118 (its frame's inner edge at 132);
        // the message is written at (577, 383), the video buttons at (570, 215) and, in the chip
        // shop, at (568, 193) and (568, 185): the lowest button's bottom edge is at 143.
        Canvas canvas(560, 420);
        drawPanel(canvas, 6, 30, 548, 382, 24, 14, Interior::Velvet, 511);
        out.png("EarnCoin_Popup.png", canvas);
    }
    {
        // Behind the popup: a warm glow that spills round its edges.
        Canvas canvas(700, 500);
        cairo_t* cr = canvas.cr();
        roundedRect(cr, 40, 40, 620, 420, 60);
        setColor(cr, rgb(255, 200, 80, 0.55));
        cairo_fill(cr);
        blurSurface(canvas.surface(), 30);
        out.png("EarnCoin_Popup_Back.png", canvas);
    }
    {
        Canvas canvas(520, 520);
        drawRays(canvas, 260, 260, 258, 18, rgb(255, 236, 150, 0.75));
        out.png("EarnCoin_Light.png", canvas);
    }
    {
        Canvas canvas(140, 140);
        drawCoin(canvas, 70, 68, 62, 1.0);
        out.png("EarnCoin_Coin.png", canvas);
    }
    {
        // Prize icons: a power (Coin1) and a stack of chips (Coin2).
        Canvas power(90, 90);
        glow(
            power, [](cairo_t* c) { circle(c, 45, 45, 36); }, 5, rgb(255, 214, 80, 0.8));
        drawBoltBadge(power, 45, 45, 36);
        out.png("EarnCoin_Coin1.png", power);
        Canvas chips(90, 90);
        drawChipStack(chips, 40, 64, 26, 4, palette::kRed);
        drawChip(chips, 64, 66, 18, palette::kBlue);
        out.png("EarnCoin_Coin2.png", chips);
    }
    {
        // "Next Video : 02:59:59" at size 40 is about 420 wide.
        Canvas canvas(540, 70);
        drawButtonBody(canvas, 4, 4, 532, 60, 28, buttons::kPurple);
        out.png("EarnCoin_Time_Btn.png", canvas);
    }
    {
        // The chances badge sits on the top right corner (from x 260), the video icon at (60, 50)
        // (to x 88), the offer text "Get 100 Coins" at (0.55, 0.32) of the button: the title keeps
        // between the two.
        Canvas canvas(300, 96);
        drawButtonBody(canvas, 4, 6, 292, 84, 26, buttons::kGreen);
        drawText(canvas, "WATCH AGAIN", 176, 30, fitted(canvas.cr(), "WATCH AGAIN", outlinedWhite(22), 144));
        out.png("EarnCoin_Watch_Again.png", canvas);
    }
    {
        // The video icon sits at the top left corner (20, 90).
        Canvas canvas(300, 96);
        drawButtonBody(canvas, 4, 6, 292, 84, 26, buttons::kOrange);
        drawText(canvas, "-1 HOUR", 160, 36, outlinedWhite(28));
        TextStyle small = outlinedWhite(15);
        drawText(canvas, "watch a video to wait less", 160, 68,
                 fitted(canvas.cr(), "watch a video to wait less", small, 250));
        out.png("EarnCoin_Reduce_Time.png", canvas);
    }
    for (const bool again : {true, false}) {
        // The spin wheel's video button: the video icon is placed at (170, 50) (to x 198), the badge
        // at the top right corner (from x 355); the texts keep between the two.
        Canvas canvas(400, 96);
        drawButtonBody(canvas, 4, 6, 392, 84, 26, again ? buttons::kGreen : buttons::kBlue);
        cairo_t* cr = canvas.cr();
        const Rgba colors[] = {palette::kRed, palette::kGold, palette::kBlue, palette::kGreen};
        for (int i = 0; i < 8; ++i) {
            cairo_move_to(cr, 70, 48);
            cairo_arc(cr, 70, 48, 30, i * kPi / 4, (i + 1) * kPi / 4);
            cairo_close_path(cr);
            setColor(cr, colors[i % 4]);
            cairo_fill(cr);
        }
        circle(cr, 70, 48, 30);
        goldRim(cr, 18, 78, 3);
        cairo_new_path(cr);
        const char* label = again ? "SPIN AGAIN" : "GET A SPIN";
        drawText(canvas, label, 276, 40, fitted(cr, label, outlinedWhite(26), 140));
        drawText(canvas, "watch a video", 276, 68, outlinedWhite(14));
        out.png(again ? "EarnCoin_Spin_Again.png" : "EarnCoin_Get_Spin.png", canvas);
    }
}

void writeVideoIcons(AssetWriter& out) {
    {
        // Holds the animated video icon at (width / 2, height / 1.6); the caption goes below it.
        Canvas canvas(220, 150);
        cairo_t* cr = canvas.cr();
        roundedRect(cr, 6, 6, 208, 138, 20);
        fillWith(cr, linearGradient(0, 6, 0, 144, {{0, rgb(50, 30, 70)}, {1, rgb(20, 10, 30)}}));
        goldRim(cr, 6, 144, 3);
        cairo_new_path(cr);
        TextStyle caption = outlinedWhite(16);
        caption.fill = palette::kGoldLight;
        drawText(canvas, "FREE VIDEO", 110, 126, caption);
        out.png("MN_coin_box.png", canvas);
    }
    for (int frame = 1; frame <= 2; ++frame) {
        Canvas canvas(80, 70);
        cairo_t* cr = canvas.cr();
        roundedRect(cr, 4, 6, 72, 58, 14);
        fillWith(cr, linearGradient(
                         0, 6, 0, 64,
                         frame == 1
                             ? std::initializer_list<Stop>{{0, rgb(255, 120, 100)}, {1, rgb(180, 20, 20)}}
                             : std::initializer_list<Stop>{{0, rgb(255, 190, 110)}, {1, rgb(210, 90, 10)}}));
        goldRim(cr, 6, 64, 2.5);
        cairo_new_path(cr);
        drawGlyph(canvas, Glyph::Play, 42, 35, frame == 1 ? 34 : 40);
        out.png("MN_media" + std::to_string(frame) + ".png", canvas);
    }
    {
        Canvas canvas(44, 44);
        cairo_t* cr = canvas.cr();
        circle(cr, 22, 22, 19);
        fillWith(cr, radialGradient(18, 16, 0, 22, {{0, rgb(255, 120, 110)}, {1, rgb(170, 16, 16)}}));
        setColor(cr, rgb(255, 255, 255));
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        out.png("MN_red1.png", canvas);
    }
}

}  // namespace

void generateEconomyArt(AssetWriter& out) {
    writeOfferPanel(out);
    writeLoadingOverlay(out);
    writeRewardPopup(out);
    writeVideoIcons(out);
}

}  // namespace artgen
