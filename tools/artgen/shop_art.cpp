// The two shops: the power-pack board with its five pack rows and buy buttons, and the chip shop
// with its free-chips row.
#include <string>

#include "tools/artgen/generators.h"
#include "tools/artgen/icons.h"
#include "tools/artgen/materials.h"

namespace artgen {

namespace {

// A cream plate for a shop row's texts (the screens write brown texts on them).
void drawRowPlate(Canvas& canvas, double radius) {
    cairo_t* cr = canvas.cr();
    const double w = canvas.width(), h = canvas.height();
    const auto plate = [=](cairo_t* c) { roundedRect(c, 2, 3, w - 4, h - 8, radius); };
    softShadow(canvas, plate, 4, 0, 3, rgb(0, 0, 0, 0.5));
    plate(cr);
    fillWith(cr,
             linearGradient(0, 3, 0, h - 5, {{0, palette::kCream}, {1, shade(palette::kParchment, -0.06)}}));
    goldRim(cr, 3, h - 5, 2.5);
    cairo_new_path(cr);
}

void writePowerPacks(AssetWriter& out) {
    {
        // 880 x 540 at (568, 320): pack rows at x 367 (image 239), y 431 ... 127 (the last one's
        // bottom at y 93, above the frame's inner edge at 82); the close button at (981, 520),
        // image (853, 70).
        Canvas board(880, 540);
        drawTitledPanel(board, 8, 42, 864, 482, "POWER PACKS", Interior::Felt, rgb(126, 64, 178), 601);
        out.png("Power_Pack_Bg.png", board);
    }
    const char* names[] = {"STARTER", "HANDY", "STRONG", "MIGHTY", "MEGA"};
    for (int pack = 1; pack <= 5; ++pack) {
        // The count ("3X") is written at (155, 36), right of the power badge, which grows with the pack.
        Canvas panel(420, 68);
        drawRowPlate(panel, 18);
        drawBoltBadge(panel, 52, 32, 18 + pack * 1.6);
        TextStyle name = inkText(22);
        name.fill = palette::kShopText;
        drawText(panel, names[pack - 1], 310, 32, fitted(panel.cr(), names[pack - 1], name, 170));
        out.png("Power_Pack_panel_" + std::to_string(pack) + ".png", panel);
    }
    {
        // The price is written in white at (125, 32).
        Canvas button(260, 66);
        drawButtonBody(button, 3, 3, 254, 56, 22, buttons::kGreen);
        drawChip(button, 30, 31, 17, palette::kRed);
        out.png("Buy_Btn_2.png", button);
    }
}

void writeChipShop(AssetWriter& out) {
    {
        // 1000 x 540 at (568, 320): the free-chips row at y 455 (image 135, its top at 488), the
        // close button at (1047, 554), image (979, 36). Under the row, how the free chips work.
        // The title ribbon hangs inside the top frame (y 507 to 549) rather than across it: the
        // reward popup writes the chip balance at y 580 above the board's middle.
        Canvas board(1000, 540);
        drawPanel(board, 8, 22, 984, 510, 22, 16, Interior::Felt, 611);
        cairo_t* cr = board.cr();
        const TextStyle title = fitted(cr, "CHIP SHOP", goldTitle(30), 540);
        drawRibbon(board, 500, 62, textWidth(cr, "CHIP SHOP", title) + 70, 42, rgb(200, 60, 40));
        drawText(board, "CHIP SHOP", 500, 60, title);
        roundedRect(cr, 60, 210, 880, 290, 24);
        setColor(cr, rgb(0, 30, 12, 0.35));
        cairo_fill(cr);
        drawChipStack(board, 170, 420, 46, 6, palette::kRed);
        drawChipStack(board, 262, 444, 40, 4, palette::kBlue);
        drawChip(board, 200, 290, 36, palette::kGreen);
        TextStyle heading = goldTitle(30);
        heading.shadowBlur = 0;
        drawText(board, "FREE CHIPS FOR VIDEOS", 600, 262, fitted(cr, "FREE CHIPS FOR VIDEOS", heading, 560));
        TextStyle body = outlinedWhite(20);
        body.fill = rgb(240, 255, 240);
        drawParagraph(board,
                      "Watch a short video and get 100 chips. You can watch 7 videos, then a 3-hour wait "
                      "starts; each further video takes an hour off the wait.",
                      600, 320, 560, 32, body);
        out.png("Shop_Bg.png", board);
    }
    for (int level = 1; level <= 6; ++level) {
        // The amount is written at (165, 33); a pile of chips at the left grows with the level.
        Canvas picture(250, 66);
        drawRowPlate(picture, 16);
        const int stacks = 1 + (level - 1) / 2;
        for (int i = 0; i < stacks; ++i) {
            drawChipStack(picture, 36 + i * 26, 46, 15, 2 + level / 2,
                          i % 2 ? palette::kBlue : palette::kRed);
        }
        out.png("Chips_Level_" + std::to_string(level) + ".png", picture);
    }
    {
        // "FREE CHIPS" is written centred at (100, 33).
        Canvas plate(300, 66);
        drawRowPlate(plate, 12);
        drawGlyph(plate, Glyph::Video, 262, 31, 36, palette::kShopText);
        out.png("Price_Penal.png", plate);
    }
    {
        // "WATCH" is written in brown at (100, 33).
        Canvas button(200, 66);
        drawButtonBody(button, 3, 3, 194, 56, 22, buttons::kGold);
        out.png("Buy_Btn.png", button);
    }
}

}  // namespace

void generateShopArt(AssetWriter& out) {
    writePowerPacks(out);
    writeChipShop(out);
}

}  // namespace artgen
