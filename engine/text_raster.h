// Internal to the engine: draws a laid-out text into one RGBA image: the shadow first, then the
// outline (FreeType's stroker), then the fill on top. The layout is in points; the image has `scale`
// pixels per point: the glyphs are rendered at the font size times the scale and placed at the
// layout's positions times the scale, so a label measures the same at every scale.
#pragma once

#include <optional>

#include "engine/geometry.h"
#include "engine/image.h"
#include "engine/text_layout.h"

namespace engine {

struct TextOutline {
    Color4 color;
    int width = 0;  // points
};

struct TextShadow {
    Color4 color;
    Vec2 offset;  // points, y up
};

struct TextStyle {
    float fontSize = 0;  // points, the size the layout was made for
    Color4 fill;
    FT_Pos boldStrength = 0;  // 26.6 points; 0 = the face's own weight
    std::optional<TextOutline> outline;
    std::optional<TextShadow> shadow;
    float scale = 1;  // image pixels per point
};

// The image and where its top-left pixel lies in the text's box, in image pixels: the box starts at
// (0, 0), y runs down, and the first line's top edge is at `padding` (the outline width) times the
// scale from the box's top-left.
struct TextBitmap {
    Image image;
    int left = 0;
    int top = 0;
};

// Nullopt when nothing is visible (only spaces).
std::optional<TextBitmap> rasterizeText(FT_Library library, FT_Face face, const TextLayout& layout,
                                        const TextStyle& style);

}  // namespace engine
