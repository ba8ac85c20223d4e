// The rules: the how-to-play panel (rules, scoring and powers on one board) and the scoring board
// shown at the first game, whose four pages scroll side by side.
#include <string>
#include <vector>

#include "tools/artgen/generators.h"
#include "tools/artgen/icons.h"
#include "tools/artgen/materials.h"

namespace artgen {

namespace {

// Paints the rules boards, their scoring pages and a few round buttons, and hands each finished
// canvas to the asset writer as a PNG. Each image has a canvas of its own, painted from back to
// front: panel or card first, then dice, badges and text at fixed positions, with y growing
// downwards. The small helpers keep text styles, dice rows and page frames alike across the
// images. Rules and scores are literal text here, so a change to the game's scoring has to be
// repeated by hand in both the panel and the pages.
TextStyle bodyStyle(double size) {
    TextStyle style = inkText(size);
    style.fill = rgb(64, 34, 14);
    return style;
}

// Differs from bodyStyle only in its redder ink; it also serves for the point values, to set them
// off from their names.
TextStyle headingStyle(double size) {
    TextStyle style = inkText(size);
    style.fill = rgb(150, 50, 20);
    return style;
}

// A row of small dice, the first centred at x, `step` apart.
void drawDiceRow(Canvas& canvas, double x, double cy, double size, double step,
                 const std::vector<int>& faces) {
    // `step` has to exceed `size` to leave a gap. In the panel, six dice of 26 at step 29 from x =
    // 556 have their last centre at 701 and end at 714, clear of the names at 742. An empty list
    // draws nothing.
    for (std::size_t i = 0; i < faces.size(); ++i) {
        drawDie(canvas, x + static_cast<double>(i) * step, cy, size, faces[i], {.shadow = false});
    }
}

void drawNumberBullet(Canvas& canvas, double cx, double cy, int number) {
    cairo_t* cr = canvas.cr();
    circle(cr, cx, cy, 13);
    fillWith(cr, radialGradient(cx - 3, cy - 4, 0, 16, {{0, rgb(90, 190, 100)}, {1, rgb(24, 110, 50)}}));
    goldRim(cr, cy - 13, cy + 13, 1.5);
    // Clears the disc's outline before the number is drawn.
    cairo_new_path(cr);
    TextStyle style = outlinedWhite(15);
    style.shadow = {0, 0, 0, 0};
    drawText(canvas, std::to_string(number), cx, cy, style);
}

// The game's y runs upwards and the canvas's downwards. Centred at (568, 320), the image has its
// left edge at 568 - 520 = 48 and its top at 320 + 290 = 610, so the button at (1047, 550) falls
// on (999, 60) here. Keep that corner free of text.
void writeHowToPlay(AssetWriter& out) {
    // 1040 x 580 at (568, 320); its close button sits at (1047, 550): image (999, 60).
    Canvas canvas(1040, 580);
    cairo_t* cr = canvas.cr();
    drawTitledPanel(canvas, 8, 22, 1024, 550, "HOW TO PLAY", Interior::Cream, rgb(40, 130, 70), 91);

    // Left: the game in six steps.
    drawText(canvas, "THE GAME", 50, 82, headingStyle(24), Align::Left);
    // The bullets number these in array order, so the order is part of the text.
    const char* rules[] = {
        "A game has 10 rounds. Tap the cup to throw six dice.",
        "Tap scoring dice to keep them; tap a kept die to put it back.",
        "Throw the rest again for more points, or TAP TO BANK (300 points or more).",
        "No scoring dice in a throw is a FARKLE: the round's points are lost.",
        "Keep all six dice with points for a FREE ROLL of six new dice.",
        "After round 10, reach the goal score to win chips.",
    };
    double y = 116;
    int number = 1;
    for (const char* rule : rules) {
        drawNumberBullet(canvas, 62, y, number++);
        // The paragraph reports how many lines it wrapped to, and the next rule starts below them:
        // two lines move y by 2 * 21 + 10 = 52. The 21 must match the line height passed in. The
        // text ends at 86 + 424 = 510, just short of the divider at 516.
        const int lines = drawParagraph(canvas, rule, 86, y, 424, 21, bodyStyle(16), Align::Left);
        // Even six rules of two lines would leave y at 116 + 6 * 52 = 428, above the powers band
        // at 436.
        y += lines * 21 + 10;
    }

    // Right: what scores.
    cairo_rectangle(cr, 516, 74, 2, 346);
    setColor(cr, rgb(150, 100, 50, 0.35));
    cairo_fill(cr);
    // Over the names column: further left it would run into the title ribbon's tail.
    drawText(canvas, "SCORING", 742, 82, headingStyle(24), Align::Left);
    struct Row {
        std::vector<int> faces;
        const char* name;
        const char* points;
    };
    // The examples follow the rule printed below them: four 4s are the triple's 400 plus 400 for
    // the extra die.
    const Row rows[] = {
        {{1}, "Single 1", "100"},
        {{5}, "Single 5", "50"},
        {{1, 1, 1}, "Three 1s", "1000"},
        {{4, 4, 4}, "Three 4s", "400"},
        {{4, 4, 4, 4}, "Four 4s", "800"},
        {{1, 2, 3, 4, 5, 6}, "Straight", "1500"},
        {{2, 2, 4, 4, 6, 6}, "Three pairs", "750"},
    };
    y = 116;
    for (const Row& row : rows) {
        drawDiceRow(canvas, 556, y, 26, 29, row.faces);
        drawText(canvas, row.name, 742, y, bodyStyle(17), Align::Left);
        drawText(canvas, row.points, 998, y, headingStyle(19), Align::Right);
        // Seven rows of 34 bring y from 116 to 354, where the note below starts, with about 80
        // points left before the powers band.
        y += 34;
    }
    drawParagraph(canvas,
                  "Three of another face: 100 x the face. Each die past three adds the triple again. "
                  "Straight and three pairs: only with all six dice of a round's first throw.",
                  544, y + 2, 460, 20, bodyStyle(14), Align::Left);

    // Bottom: the four powers.
    roundedRect(cr, 34, 436, 972, 114, 16);
    // Nearly transparent, so the band only tints the panel beneath it.
    setColor(cr, rgb(120, 70, 30, 0.12));
    cairo_fill(cr);
    drawText(canvas, "POWERS: one use of each per game, while its button glows", 520, 454, headingStyle(16));
    // Entry i belongs to power i + 1 of drawPowerBadge, so names, effects and badge numbers must
    // keep the same order.
    const char* powers[] = {"DOUBLE", "JOKER", "FREE ROLL", "SECOND CHANCE"};
    const char* effects[] = {"Banks the round with its score doubled.", "Pick the face of one die.",
                             "Throw six fresh dice, keeping the points.",
                             "Forgive a Farkle and throw again."};
    for (int i = 0; i < 4; ++i) {
        // Columns are 244 apart. Text starts 58 in and the name may take 176, which ends it 10
        // before the next column.
        const double x = 50 + i * 244;
        drawPowerBadge(canvas, i + 1, x + 24, 508, 24, false);
        drawText(canvas, powers[i], x + 58, 490, fitted(cr, powers[i], headingStyle(16), 176), Align::Left);
        drawParagraph(canvas, effects[i], x + 58, 512, 170, 19, bodyStyle(13), Align::Left);
    }
    out.png("How_To_Play.png", canvas);
}

void writeCloseButtons(AssetWriter& out) {
    {
        Canvas canvas(70, 70);
        // Centre 34 and radius 30 leave 4 points above the button and 6 below; the smaller button
        // that follows keeps the same margins.
        drawRoundButton(canvas, 35, 34, 30, buttons::kRed);
        drawGlyph(canvas, Glyph::Close, 35, 34, 34);
        out.png("Help_close_Btn.png", canvas);
    }
    {
        Canvas canvas(62, 62);
        drawRoundButton(canvas, 31, 30, 26, buttons::kRed);
        drawGlyph(canvas, Glyph::Close, 31, 30, 28);
        out.png("Video_Cancel_Btn.png", canvas);
    }
    {
        // The previous button is the same image mirrored by the game.
        Canvas canvas(70, 70);
        drawRoundButton(canvas, 35, 34, 30, buttons::kGreen);
        // The arrow sits 2 points right of the button's centre, unlike the centred cross;
        // mirroring the image turns this into a shift to the left.
        drawGlyph(canvas, Glyph::ArrowRight, 37, 34, 34);
        out.png("Next_help_Btn.png", canvas);
    }
}

// The scoring board: 620 x 440 at (568, 320). Its pages (500 x 240) fit with their centre 25 points
// above the board's centre, between the close button (840, 490) and the arrows at y 180.
constexpr int kPageWidth = 500, kPageHeight = 240;

// The frame shared by the four pages. It expects a canvas of the page size and must be called
// before the contents, which its card would otherwise cover.
void drawPage(Canvas& canvas, int number, const std::string& title) {
    cairo_t* cr = canvas.cr();
    // One shape for both the shadow and the card, so they cannot drift apart. It ends at 4 + 230 =
    // 234, the same bottom as the rim's kPageHeight - 6.
    const auto card = [](cairo_t* c) { roundedRect(c, 4, 4, kPageWidth - 8, kPageHeight - 10, 16); };
    softShadow(canvas, card, 4, 0, 3, rgb(0, 0, 0, 0.4));
    card(cr);
    fillWith(cr, linearGradient(0, 0, 0, kPageHeight, {{0, palette::kCream}, {1, palette::kParchment}}));
    goldRim(cr, 4, kPageHeight - 6, 2);
    cairo_new_path(cr);
    drawText(canvas, title, kPageWidth / 2.0, 32, headingStyle(24));
    TextStyle pageNumber = bodyStyle(13);
    pageNumber.fill = rgb(120, 80, 40, 0.8);
    drawText(canvas, std::to_string(number) + " / 4", kPageWidth - 22, 30, pageNumber, Align::Right);
}

void drawPointsLabel(Canvas& canvas, double x, double cy, const std::string& text) {
    drawText(canvas, text, x, cy, headingStyle(24), Align::Left);
}

void writeScoringPages(AssetWriter& out) {
    {
        Canvas page(kPageWidth, kPageHeight);
        drawPage(page, 1, "SINGLE DICE");
        // The die's right edge is at 110 + 31 = 141 and its label starts 15 further on; the second
        // pair repeats this spacing from 310.
        drawDie(page, 110, 112, 62, 1);
        drawPointsLabel(page, 156, 112, "= 100");
        drawDie(page, 310, 112, 62, 5);
        drawPointsLabel(page, 356, 112, "= 50");
        drawParagraph(page,
                      "A 1 scores 100 and a 5 scores 50. Other single dice score nothing: keep only dice "
                      "that score.",
                      250, 176, 420, 22, bodyStyle(16));
        out.png("help_second_Bord_item_1.png", page);
    }
    {
        Canvas page(kPageWidth, kPageHeight);
        drawPage(page, 2, "THREE OF A KIND");
        // Indexed by face - 1; the 1 is the exception to 100 times the face.
        const char* points[] = {"1000", "200", "300", "400", "500", "600"};
        for (int face = 1; face <= 6; ++face) {
            // Fills three columns row by row, using integer division for the row: face 5 has
            // column 1 and row 1, so x = 198 and cy = 148.
            const double x = 44 + ((face - 1) % 3) * 154, cy = 86 + ((face - 1) / 3) * 62;
            drawDiceRow(page, x, cy, 30, 33, {face, face, face});
            drawText(page, points[face - 1], x + 90, cy, headingStyle(19), Align::Left);
        }
        // The sentence is passed twice, once to be drawn and once to fit its style to 440 points;
        // both copies must stay the same.
        drawText(page, "Three 1s score 1000; any other face scores 100 times the face.", 250, 206,
                 fitted(page.cr(), "Three 1s score 1000; any other face scores 100 times the face.",
                        bodyStyle(15), 440));
        out.png("help_second_Bord_item_2.png", page);
    }
    {
        Canvas page(kPageWidth, kPageHeight);
        drawPage(page, 3, "FOUR, FIVE OR SIX");
        // Runs of 2s, whose triple is worth 200: each further die adds 200, giving 400, 600 and
        // 800.
        const struct {
            int count;
            const char* points;
        } runs[] = {{4, "400"}, {5, "600"}, {6, "800"}};
        for (int i = 0; i < 3; ++i) {
            const double cy = 76 + i * 40;
            // The parentheses ask for `count` copies of face 2; braces would mean a list of the
            // two values.
            std::vector<int> faces(static_cast<std::size_t>(runs[i].count), 2);
            drawDiceRow(page, 70, cy, 30, 33, faces);
            drawText(page, std::string("= ") + runs[i].points, 300, cy, headingStyle(20), Align::Left);
        }
        drawParagraph(page, "Each die past three adds the triple's value again: four 1s score 2000.", 250,
                      196, 440, 20, bodyStyle(15));
        out.png("help_second_Bord_item_3.png", page);
    }
    {
        Canvas page(kPageWidth, kPageHeight);
        drawPage(page, 4, "SPECIAL THROWS");
        drawDiceRow(page, 54, 84, 32, 35, {1, 2, 3, 4, 5, 6});
        // Name and value stand one above the other, around the row's centre at 84.
        drawText(page, "Straight", 270, 74, bodyStyle(16), Align::Left);
        drawText(page, "1500", 270, 96, headingStyle(20), Align::Left);
        drawDiceRow(page, 54, 142, 32, 35, {2, 2, 4, 4, 6, 6});
        drawText(page, "Three pairs", 270, 132, bodyStyle(16), Align::Left);
        drawText(page, "750", 270, 154, headingStyle(20), Align::Left);
        drawParagraph(page,
                      "Only with all six dice of a round's first throw. All six kept and scoring: FREE ROLL!",
                      250, 190, 440, 20, bodyStyle(14));
        out.png("help_second_Bord_item_4.png", page);
    }
    {
        // The board is an empty titled frame; the pages stay separate images so that they can
        // scroll over it.
        Canvas board(620, 440);
        drawTitledPanel(board, 8, 22, 604, 410, "SCORING", Interior::Felt, rgb(40, 130, 70), 95);
        out.png("help_second_Bord.png", board);
    }
}

}  // namespace

// The three calls share nothing but the writer, as each builds its own canvases.
void generateHelpArt(AssetWriter& out) {
    writeHowToPlay(out);
    writeCloseButtons(out);
    writeScoringPages(out);
}

}  // namespace artgen
