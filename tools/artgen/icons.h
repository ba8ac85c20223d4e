// Pictures used on many images: dice, chips, coins, power symbols and button glyphs.
#pragma once

#include "tools/artgen/canvas.h"
#include "tools/artgen/draw.h"
#include "tools/artgen/palette.h"

namespace artgen {

struct DieLook {
    Rgba top = palette::kDieBody;
    Rgba bottom = palette::kDieShade;
    Rgba pip = palette::kPip;
    bool shadow = true;
};

// A die of edge `size` centred on (cx, cy) showing face 1-6, or 7 for the joker (a gold star with a J).
void drawDie(Canvas& canvas, double cx, double cy, double size, int face, const DieLook& look = {});

// A casino chip of the given colour, seen from above.
void drawChip(Canvas& canvas, double cx, double cy, double radius, Rgba color);
// A short stack of chips (count of them), bottom chip centred on (cx, cy), seen from a low angle.
void drawChipStack(Canvas& canvas, double cx, double cy, double radius, int count, Rgba color);
// A gold (or silver) coin; widthScale < 1 turns it edge-on for the spinning frames (negative: back).
void drawCoin(Canvas& canvas, double cx, double cy, double radius, double widthScale, bool silver = false);

// Glyph paths, filled by the caller.
void boltPath(cairo_t* cr, double cx, double cy, double height);
void heartPath(cairo_t* cr, double cx, double cy, double size);
void sparklePath(cairo_t* cr, double cx, double cy, double radius);  // a four-point twinkle

// White glyphs with a dark outline, centred on (cx, cy) within a square of `size`.
enum class Glyph {
    Play,
    Pause,
    SoundOn,
    SoundOff,
    Home,
    Restart,
    Grid,
    Heart,
    ArrowRight,
    ArrowLeft,
    Close,
    Question,
    Video,
    Plus
};
void drawGlyph(Canvas& canvas, Glyph glyph, double cx, double cy, double size, Rgba color = palette::kWhite);

// A gold-rimmed purple badge with a lightning bolt: powers in general (stocks, prizes, packs).
void drawBoltBadge(Canvas& canvas, double cx, double cy, double radius);

// A power badge (1 double, 2 joker, 3 free roll, 4 second chance) filling a circle of `radius`;
// lit adds a gold halo and brighter colours.
void drawPowerBadge(Canvas& canvas, int power, double cx, double cy, double radius, bool lit);

}  // namespace artgen
