// Text drawn with cairo's font selection (fontconfig family "Comfortaa", bold): filled, optionally
// with a gradient, an outline and a drop shadow; single lines, fitted lines and wrapped paragraphs.
#pragma once

#include <string>

#include "tools/artgen/canvas.h"
#include "tools/artgen/palette.h"

namespace artgen {

enum class Align { Left, Center, Right };

struct TextStyle {
    double size = 24;  // pixels per em
    Rgba fill = palette::kWhite;
    bool gradient = false;  // fill from `fill` at the top of the capitals to `fillBottom` at the baseline
    Rgba fillBottom = palette::kWhite;
    Rgba outline = {0, 0, 0, 0};  // transparent: no outline
    double outlineWidth = 0;      // pixels outside the glyphs
    Rgba shadow = {0, 0, 0, 0};   // transparent: no shadow
    double shadowDx = 0, shadowDy = 2, shadowBlur = 0;
    const char* family = "Comfortaa";
    bool bold = true;
};

// Common styles: white with a dark outline (on colour), dark ink (on light panels), gold titles.
TextStyle outlinedWhite(double size);
TextStyle inkText(double size);
TextStyle goldTitle(double size);

double textWidth(cairo_t* cr, const std::string& text, const TextStyle& style);
// The style with its size reduced (never enlarged) so that the text is at most maxWidth wide.
TextStyle fitted(cairo_t* cr, const std::string& text, TextStyle style, double maxWidth);

// Draws one line; x is its left edge, centre or right edge by `align`; cy is the middle of its
// capitals, so texts of different sizes on one line sit level.
void drawText(Canvas& canvas, const std::string& text, double x, double cy, const TextStyle& style,
              Align align = Align::Center);

// Draws text broken at spaces (and at '\n') into lines no wider than maxWidth, the first line's capitals
// centred on firstCy, lines lineHeight apart; returns the number of lines.
int drawParagraph(Canvas& canvas, const std::string& text, double x, double firstCy, double maxWidth,
                  double lineHeight, const TextStyle& style, Align align = Align::Center);

}  // namespace artgen
