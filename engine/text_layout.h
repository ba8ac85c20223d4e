// Internal to the engine: lays out UTF-8 text in one FreeType face, one pixel per point: "\n" line
// breaks, greedy word wrapping at a line width, and alignment of each line within the widest one.
// Only glyph metrics are read, so layout costs no rasterising.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string_view>
#include <vector>

#include "engine/label.h"

namespace engine {

struct PlacedGlyph {
    FT_UInt index = 0;
    FT_Pos penX = 0;  // 26.6 fixed point, from the left edge of the text
    int line = 0;     // 0 = top line
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    int lineCount = 0;     // 0 for empty text
    float width = 0;       // the widest line's advance, points
    float ascender = 0;    // from a line's top to its baseline, points
    float lineHeight = 0;  // baseline to baseline, points
    float height() const { return lineHeight * static_cast<float>(lineCount); }
};

struct LayoutOptions {
    float fontSize = 0;   // points
    float lineWidth = 0;  // 0 = no wrapping
    TextAlign align = TextAlign::Left;
    FT_Pos extraAdvance = 0;  // 26.6, added to every glyph (synthetic bold widens each one)
};

// Sets the face's size to `fontSize` (faces are shared: whoever uses one next sets it again).
void setFaceSize(FT_Face face, float fontSize);
TextLayout layoutText(FT_Face face, std::string_view utf8, const LayoutOptions& options);

}  // namespace engine
