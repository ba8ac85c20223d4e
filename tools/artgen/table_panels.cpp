// The table's modal panels and popups: the three notices, the result boxes, the pause panel, the
// Farkle panel with its countdown, the joker panel, and their buttons. The panels carry their own
// texts; where the game writes numbers over a panel, the panel leaves a plain place for them.
#include <string>

#include "tools/artgen/generators.h"
#include "tools/artgen/icons.h"
#include "tools/artgen/materials.h"

namespace artgen {

namespace {

constexpr Rgba kNoticeRibbon = rgb(200, 60, 40);

TextStyle messageStyle(double size) {
    TextStyle style = inkText(size);
    style.fill = rgb(70, 36, 14);
    return style;
}

// A small score tag like the ones over kept dice.
void drawTag(Canvas& canvas, double cx, double cy, const std::string& text, Rgba color) {
    cairo_t* cr = canvas.cr();
    roundedRect(cr, cx - 30, cy - 13, 60, 26, 13);
    fillWith(cr, linearGradient(0, cy - 13, 0, cy + 13, {{0, shade(color, 0.3)}, {1, shade(color, -0.25)}}));
    goldRim(cr, cy - 13, cy + 13, 1.5);
    cairo_new_path(cr);
    TextStyle style = outlinedWhite(17);
    style.shadow = {0, 0, 0, 0};
    drawText(canvas, text, cx, cy, style);
}

void writeNotice(AssetWriter& out, int number, const std::string& title, const std::string& headline,
                 const std::string& detail) {
    // 560 x 360 at (568, 320); the OK button sits at (565, 195), 305 below the image's top.
    Canvas canvas(560, 360);
    drawTitledPanel(canvas, 10, 14, 540, 336, title, Interior::Cream, kNoticeRibbon, 40 + number);
    const double illustrationY = 128;
    switch (number) {
        case 1:
            drawDie(canvas, 235, illustrationY, 54, 5);
            drawTag(canvas, 235, illustrationY - 42, "50", rgb(40, 150, 60));
            drawDie(canvas, 325, illustrationY, 54, 3);
            drawTag(canvas, 325, illustrationY - 42, "0", rgb(110, 110, 110));
            break;
        case 2: {
            // A scoring die going onto the board.
            glow(
                canvas, [=](cairo_t* cr) { roundedRect(cr, 206, illustrationY - 29, 58, 58, 12); }, 6,
                rgb(255, 200, 40, 0.9));
            drawDie(canvas, 235, illustrationY, 54, 1);
            drawGlyph(canvas, Glyph::ArrowRight, 282, illustrationY, 30, palette::kGold);
            cairo_t* cr = canvas.cr();
            roundedRect(cr, 300, illustrationY - 28, 56, 56, 11);
            const double dash[] = {6, 4};
            cairo_set_dash(cr, dash, 2, 0);
            setColor(cr, rgb(120, 80, 40, 0.8));
            cairo_set_line_width(cr, 2.5);
            cairo_stroke(cr);
            cairo_set_dash(cr, nullptr, 0, 0);
            break;
        }
        default: {
            cairo_t* cr = canvas.cr();
            circle(cr, 280, illustrationY, 36);
            fillWith(cr, radialGradient(270, illustrationY - 10, 0, 44,
                                        {{0, palette::kGoldLight}, {1, palette::kGoldDark}}));
            goldRim(cr, illustrationY - 36, illustrationY + 36, 3);
            cairo_new_path(cr);
            TextStyle style = outlinedWhite(28);
            drawText(canvas, "300", 280, illustrationY, style);
            break;
        }
    }
    TextStyle headlineStyle = messageStyle(25);
    headlineStyle.fill = rgb(170, 50, 20);
    drawText(canvas, headline, 280, 194, fitted(canvas.cr(), headline, headlineStyle, 480));
    drawParagraph(canvas, detail, 280, 230, 500, 26, messageStyle(19));
    out.png("Pop_Box_" + std::to_string(number) + ".png", canvas);
}

// The result boxes leave four rows for the texts the game writes (bet, score, goal, win chips) and
// room at the bottom for the two buttons; rowsY are the rows' centres from the image's top.
void writeResultBox(AssetWriter& out, int number, int height, const std::string& title, Rgba ribbon,
                    const double (&rowsY)[4]) {
    Canvas canvas(560, height);
    cairo_t* cr = canvas.cr();
    drawTitledPanel(canvas, 10, 14, 540, height - 24, title, Interior::Dark, ribbon, 50 + number);
    for (int i = 0; i < 4; ++i) {
        roundedRect(cr, 44, rowsY[i] - 22, 472, 44, 12);
        setColor(cr, i % 2 == 0 ? rgb(255, 230, 180, 0.10) : rgb(255, 230, 180, 0.05));
        cairo_fill(cr);
    }
    if (number == 5) {
        for (const double x : {70.0, 490.0}) {
            starPath(cr, x, 44, 20, 9, 5);
            fillWith(cr, goldGradient(24, 64));
            setColor(cr, rgb(90, 40, 0));
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
        }
    }
    out.png("Pop_Box_" + std::to_string(number) + ".png", canvas);
}

void writeNoticesAndResults(AssetWriter& out) {
    writeNotice(out, 1, "OOPS!", "A kept die does not score.",
                "Keep only scoring dice before you roll again.");
    writeNotice(out, 2, "KEEP A DIE", "Keep a scoring die first.",
                "Keep at least one scoring die\nbefore you roll again.");
    writeNotice(out, 3, "NOT YET", "Not enough points to bank.",
                "You need at least 300 points\nin this round to bank.");
    // The loss box is at (568, 320): rows at y 404, 356, 308, 260, buttons at 190.
    writeResultBox(out, 4, 360, "GAME OVER", rgb(120, 70, 150), {96, 144, 192, 240});
    // The win box is at (568, 340): rows at y 425, 365, 305, 255, buttons at 175.
    writeResultBox(out, 5, 420, "YOU WIN!", rgb(40, 150, 70), {125, 185, 245, 295});
    {
        Canvas canvas(170, 64);
        drawLabelButton(canvas, "OK", buttons::kGreen, 30);
        out.png("Pop_Box_ok_Btn.png", canvas);
    }
    // The two result buttons stand 140 points apart.
    {
        Canvas canvas(128, 60);
        drawLabelButton(canvas, "MENU", buttons::kOrange, 22);
        out.png("Game_over_Btn_1.png", canvas);
    }
    {
        Canvas canvas(128, 60);
        drawLabelButton(canvas, "PLAY AGAIN", buttons::kGreen, 18);
        out.png("Game_over_Btn_2.png", canvas);
    }
}

void writeIconButton(AssetWriter& out, const std::string& name, Glyph glyph, const std::string& label,
                     ButtonColor color, bool crossed = false) {
    Canvas canvas(110, 104);
    drawButtonBody(canvas, 4, 3, 102, 94, 24, color);
    drawGlyph(canvas, glyph, 55, 40, 46);
    if (crossed) drawGlyph(canvas, Glyph::Close, 55, 40, 40, rgb(255, 90, 80));
    TextStyle style = outlinedWhite(15);
    drawText(canvas, label, 55, 78, fitted(canvas.cr(), label, style, 94));
    out.png(name, canvas);
}

void writePausePanel(AssetWriter& out) {
    // 640 x 480 at (568, 320): the score and goal texts at y 380 (180 from the top), resume at
    // (565, 280), the other buttons at y 160.
    Canvas canvas(640, 480);
    drawTitledPanel(canvas, 10, 14, 620, 456, "PAUSED", Interior::Felt, rgb(46, 110, 190), 61);
    drawWell(canvas, 24, 148, 592, 64, 18);
    out.png("Push_Penal.png", canvas);

    {
        Canvas button(240, 84);
        drawButtonBody(button, 4, 3, 232, 72, 26, buttons::kGreen);
        drawGlyph(button, Glyph::Play, 52, 39, 34);
        drawText(button, "RESUME", 140, 39, outlinedWhite(28));
        out.png("S_Btn_1.png", button);
    }
    writeIconButton(out, "S_Btn_2.png", Glyph::SoundOn, "SOUND ON", buttons::kBlue);
    writeIconButton(out, "S_Btn_2_1.png", Glyph::SoundOff, "SOUND OFF", buttons::kGrey);
    writeIconButton(out, "S_Btn_3.png", Glyph::Home, "MENU", buttons::kOrange);
    writeIconButton(out, "S_Btn_4.png", Glyph::Restart, "RESTART", buttons::kPurple);
}

void writeFarklePanel(AssetWriter& out) {
    // 540 x 380 at (568, 320): the countdown at (568, 400) is 110 below the top, the buttons at
    // y 240 are 270 below it (second chance at x 655, no thanks at x 480).
    {
        Canvas canvas(540, 380);
        drawPanel(canvas, 8, 14, 524, 330, 22, 16, Interior::Velvet, 71);
        drawRibbon(canvas, 270, 34, 230, 52, rgb(210, 50, 40));
        out.png("Popup_Penal_Farkle.png", canvas);
    }
    {
        Canvas canvas(540, 380);
        drawText(canvas, "FARKLE!", 270, 32, goldTitle(34));
        TextStyle style = outlinedWhite(19);
        const char* lines[] = {"No scoring dice: this round's points are lost,",
                               "unless you use a power for a second chance."};
        drawText(canvas, lines[0], 270, 178, fitted(canvas.cr(), lines[0], style, 480));
        drawText(canvas, lines[1], 270, 206, fitted(canvas.cr(), lines[1], style, 480));
        out.png("Text_Penal_Farkle.png", canvas);
    }
    for (int seconds = 0; seconds <= 5; ++seconds) {
        Canvas canvas(90, 90);
        cairo_t* cr = canvas.cr();
        roundedRect(cr, 38, 2, 14, 10, 3);
        fillWith(cr, goldGradient(2, 12));
        cairo_new_path(cr);
        const auto face = [](cairo_t* c) { circle(c, 45, 50, 36); };
        softShadow(canvas, face, 4, 0, 3, rgb(0, 0, 0, 0.5));
        face(cr);
        fillWith(cr, radialGradient(40, 40, 0, 44, {{0, rgb(255, 255, 250)}, {1, rgb(222, 212, 192)}}));
        goldRim(cr, 14, 86, 4);
        cairo_new_path(cr);
        TextStyle digit = inkText(44);
        digit.fill = seconds <= 2 ? rgb(200, 30, 30) : palette::kInk;
        drawText(canvas, std::to_string(seconds), 45, 51, digit);
        out.png("Time_" + std::to_string(seconds) + ".png", canvas);
    }
    {
        Canvas button(164, 64);
        drawButtonBody(button, 3, 2, 158, 56, 18, buttons::kGreen);
        drawPowerBadge(button, 4, 30, 30, 18, false);
        TextStyle style = outlinedWhite(18);
        drawText(button, "SECOND", 104, 20, style);
        drawText(button, "CHANCE", 104, 41, style);
        out.png("Frakle_Btn_1.png", button);
    }
    {
        Canvas button(164, 64);
        drawLabelButton(button, "NO THANKS", buttons::kRed, 21);
        out.png("Frakle_Btn_2.png", button);
    }
}

void writeJokerPanel(AssetWriter& out) {
    // 610 x 320 at (568, 320): the six 48-point face buttons stand on the row 160 below the top,
    // from x 460 in steps of 53, so the row's middle is at 592. The panel is drawn about that
    // middle (49 to the right in a wider picture), so the faces sit in its centre.
    constexpr double kRowMiddle = 329;
    Canvas canvas(610, 320);
    drawTitledPanel(canvas, kRowMiddle - 272, 14, 544, 298, "JOKER", Interior::Felt, rgb(126, 64, 178), 81);
    drawText(canvas, "Choose your joker face", kRowMiddle, 94, outlinedWhite(24));
    TextStyle hint = outlinedWhite(17);
    hint.fill = rgb(220, 255, 225);
    drawText(canvas, "The joker die becomes the face you pick.", kRowMiddle, 236, hint);
    out.png("Joker_penal.png", canvas);
}

}  // namespace

void generateTablePanels(AssetWriter& out) {
    writeNoticesAndResults(out);
    writePausePanel(out);
    writeFarklePanel(out);
    writeJokerPanel(out);
}

}  // namespace artgen
