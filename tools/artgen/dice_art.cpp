// Dice: the thrown dice with their glowing frames, the smaller kept dice of the board and the
// joker panel's face buttons.
#include <string>

#include "tools/artgen/generators.h"
#include "tools/artgen/icons.h"

namespace artgen {

namespace {

constexpr int kThrownCanvas = 80;  // thrown dice land at least 88 points apart
constexpr double kThrownDie = 64;
constexpr int kBoardCanvas = 62;  // board slots are 68 points apart
constexpr double kBoardDie = 56;
constexpr int kJokerCanvas = 48;  // six buttons in a row, each 5 points after the previous one
constexpr double kJokerDie = 44;

void writeThrownDie(AssetWriter& out, int face, bool glowing) {
    Canvas canvas(kThrownCanvas, kThrownCanvas);
    const double c = kThrownCanvas / 2.0;
    const double half = kThrownDie / 2;
    if (glowing) {
        // A gold halo around the die marks it as scoring.
        glow(
            canvas,
            [=](cairo_t* cr) {
                roundedRect(cr, c - half - 2, c - half - 2, kThrownDie + 4, kThrownDie + 4, 14);
            },
            6, rgb(255, 200, 40, 0.95));
    }
    drawDie(canvas, c, c - 1, kThrownDie, face, {.shadow = !glowing});
    if (glowing) {
        cairo_t* cr = canvas.cr();
        roundedRect(cr, c - half + 1, c - half, kThrownDie - 2, kThrownDie - 2, 12);
        setColor(cr, rgb(255, 210, 60));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    out.png("Play_Dice_" + std::to_string(face) + (glowing ? "_1.png" : ".png"), canvas);
}

void writeBoardDie(AssetWriter& out, int face) {
    Canvas canvas(kBoardCanvas, kBoardCanvas);
    DieLook kept;
    kept.top = rgb(255, 253, 244);
    kept.bottom = rgb(232, 222, 198);
    drawDie(canvas, kBoardCanvas / 2.0, kBoardCanvas / 2.0 - 1, kBoardDie, face, kept);
    out.png("Dice_Bord_" + std::to_string(face) + ".png", canvas);
}

void writeJokerChoice(AssetWriter& out, int face) {
    Canvas canvas(kJokerCanvas, kJokerCanvas);
    drawDie(canvas, kJokerCanvas / 2.0, kJokerCanvas / 2.0 - 1, kJokerDie, face);
    out.png("Joker_dice_" + std::to_string(face) + ".png", canvas);
}

}  // namespace

void generateDiceArt(AssetWriter& out) {
    for (int face = 1; face <= 7; ++face) {
        writeThrownDie(out, face, false);
        writeThrownDie(out, face, true);
        writeBoardDie(out, face);
    }
    for (int face = 1; face <= 6; ++face) writeJokerChoice(out, face);
}

}  // namespace artgen
