/*
 * Paints laid-out text into an RGBA image cropped to what is drawn, with colour not multiplied by
 * alpha. Each glyph is first rendered to coverage bitmaps, one for the letter and one for its
 * outline. The union of their boxes, grown by the shadow, fixes the image's size and origin, so it
 * must be known before the bitmaps are merged into one coverage layer per colour. The layers are
 * then blended pixel by pixel. The layout is in points and is multiplied by the style's scale
 * here; the shared face is left at the scaled size.
 */
#include "engine/text_raster.h"

#include FT_GLYPH_H
#include FT_OUTLINE_H
#include FT_STROKER_H

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <vector>

namespace engine {
namespace {

struct GlyphDeleter {
    void operator()(FT_GlyphRec_* glyph) const { FT_Done_Glyph(glyph); }
};
using GlyphPtr = std::unique_ptr<FT_GlyphRec_, GlyphDeleter>;

struct StrokerDeleter {
    void operator()(FT_StrokerRec_* stroker) const { FT_Stroker_Done(stroker); }
};
using StrokerPtr = std::unique_ptr<FT_StrokerRec_, StrokerDeleter>;

// FreeType replaces the glyph object on success and leaves it alone on failure.
GlyphPtr toCoverage(GlyphPtr glyph) {
    // FreeType frees the source glyph itself on success (the last argument), so `glyph` gives up
    // ownership only after the call. On failure it still owns the glyph and frees it on return.
    FT_Glyph raw = glyph.get();
    if (FT_Glyph_To_Bitmap(&raw, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0) return nullptr;
    (void)glyph.release();
    return GlyphPtr(raw);
}

// The glyph widened by the stroker on its outside: the area the outline colour covers.
GlyphPtr outsideBorder(const GlyphPtr& glyph, FT_Stroker stroker) {
    // Works on a copy because the stroker replaces the glyph it is given, while the caller still
    // needs the original outline for the fill.
    FT_Glyph copy = nullptr;
    if (FT_Glyph_Copy(glyph.get(), &copy) != 0) return nullptr;
    GlyphPtr owned(copy);
    FT_Glyph raw = owned.get();
    if (FT_Glyph_StrokeBorder(&raw, stroker, 0, 1) != 0) return nullptr;
    (void)owned.release();
    return toCoverage(GlyphPtr(raw));
}

FT_BitmapGlyph asBitmap(const GlyphPtr& glyph) {
    // Valid only for a glyph that has been through toCoverage: a bitmap glyph record begins with
    // the plain glyph record.
    return reinterpret_cast<FT_BitmapGlyph>(glyph.get());
}

// A half-open box: max is one past the last pixel. The inverted start values count as empty, and
// the first real box replaces them all.
struct PixelBox {
    int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
    bool empty() const { return minX >= maxX || minY >= maxY; }
    void add(int x0, int y0, int x1, int y1) {
        // Ignores boxes without area, such as the bitmap of a space, which would otherwise stretch
        // the union to a place where nothing is drawn.
        if (x0 >= x1 || y0 >= y1) return;
        minX = std::min(minX, x0);
        minY = std::min(minY, y0);
        maxX = std::max(maxX, x1);
        maxY = std::max(maxY, y1);
    }
    void add(const PixelBox& o) { add(o.minX, o.minY, o.maxX, o.maxY); }
};

// One glyph's coverage bitmaps and the pen origin (on the baseline) in the text box, pixels, y down.
struct RenderedGlyph {
    GlyphPtr fill;
    GlyphPtr border;  // null without an outline
    int originX = 0;
    int baselineY = 0;
};

void addBitmapBox(PixelBox& box, const RenderedGlyph& g, const GlyphPtr& glyph) {
    if (!glyph) return;
    const FT_BitmapGlyph bitmap = asBitmap(glyph);
    const int x0 = g.originX + bitmap->left;
    // FreeType's `top` counts up from the baseline while y runs down here, hence the subtraction.
    // With the baseline at 20, a top of 12 and 15 rows, the bitmap covers y from 8 up to but not
    // including 23.
    const int y0 = g.baselineY - bitmap->top;
    box.add(x0, y0, x0 + static_cast<int>(bitmap->bitmap.width), y0 + static_cast<int>(bitmap->bitmap.rows));
}

// Coverage of one layer over the image area, 0-255; overlapping glyphs keep the stronger value.
class Coverage {
  public:
    // `left` and `top` are the text box position of the layer's first pixel. A layer of size 0 x 0
    // is valid: blit clips everything and at() returns 0.
    Coverage(int width, int height, int left, int top)
        : width_(width),
          height_(height),
          left_(left),
          top_(top),
          values_(static_cast<std::size_t>(width) * height) {}

    void blit(const RenderedGlyph& g, const GlyphPtr& glyph) {
        if (!glyph) return;
        const FT_BitmapGlyph bitmap = asBitmap(glyph);
        const FT_Bitmap& b = bitmap->bitmap;
        const int x0 = g.originX + bitmap->left - left_;
        const int y0 = g.baselineY - bitmap->top - top_;
        for (unsigned row = 0; row < b.rows; ++row) {
            const int y = y0 + static_cast<int>(row);
            if (y < 0 || y >= height_) continue;
            // A negative pitch stores the rows bottom-up.
            const unsigned char* source =
                b.pitch >= 0 ? b.buffer + row * b.pitch
                             : b.buffer + (b.rows - 1 - row) * static_cast<unsigned>(-b.pitch);
            for (unsigned column = 0; column < b.width; ++column) {
                const int x = x0 + static_cast<int>(column);
                if (x < 0 || x >= width_) continue;
                auto& value = values_[static_cast<std::size_t>(y) * width_ + x];
                // Taking the maximum instead of the sum keeps the byte from overflowing where
                // neighbouring glyphs touch.
                value = std::max(value, source[column]);
            }
        }
    }

    // Coverage at image pixel (x, y) of this layer moved by (dx, dy).
    std::uint8_t at(int x, int y, int dx = 0, int dy = 0) const {
        // Moving the layer right by dx means reading dx further left: with dx 3, image pixel 10
        // takes layer pixel 7. Positions that fall outside the layer count as uncovered.
        x -= dx;
        y -= dy;
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
        return values_[static_cast<std::size_t>(y) * width_ + x];
    }

  private:
    int width_, height_, left_, top_;
    std::vector<std::uint8_t> values_;
};

// Accumulates layers from back to front, with colour already multiplied by alpha so that one
// `keep` factor fades everything underneath. An opaque colour at coverage 255 has alpha 1 and keep
// 0 and replaces what was there; at coverage 0 it changes nothing.
struct Premultiplied {
    float r = 0, g = 0, b = 0, a = 0;
    void over(Color4 color, std::uint8_t coverage) {
        const float alpha = static_cast<float>(color.a) / 255 * static_cast<float>(coverage) / 255;
        const float keep = 1 - alpha;
        r = static_cast<float>(color.r) / 255 * alpha + r * keep;
        g = static_cast<float>(color.g) / 255 * alpha + g * keep;
        b = static_cast<float>(color.b) / 255 * alpha + b * keep;
        a = alpha + a * keep;
    }
};

// Clamps first, because float rounding in the blend or the division by alpha can land slightly
// above 1, which would wrap around in a byte.
std::uint8_t toByte(float unit) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(unit, 0.0f, 1.0f) * 255));
}

std::vector<RenderedGlyph> renderGlyphs(FT_Face face, const TextLayout& layout, const TextStyle& style,
                                        FT_Stroker stroker, int padding) {
    std::vector<RenderedGlyph> glyphs;
    glyphs.reserve(layout.glyphs.size());
    const float scale = style.scale;
    const auto bold = static_cast<FT_Pos>(std::lround(static_cast<float>(style.boldStrength) * scale));
    for (const PlacedGlyph& placed : layout.glyphs) {
        // A glyph that cannot be loaded, is not an outline or fails to render is left out. The
        // others keep their places, since positions come from the layout and not from a running
        // pen.
        if (FT_Load_Glyph(face, placed.index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) continue;
        if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) continue;
        // Changes the outline in the face's glyph slot, so it must come before FT_Get_Glyph copies
        // that outline; the border is then built around the bold shape too.
        if (bold > 0) FT_Outline_EmboldenXY(&face->glyph->outline, bold, bold);
        FT_Glyph raw = nullptr;
        if (FT_Get_Glyph(face->glyph, &raw) != 0) continue;
        GlyphPtr outline(raw);
        RenderedGlyph g;
        const float penX = static_cast<float>(placed.penX) / 64;
        const float baseline = layout.ascender + layout.lineHeight * static_cast<float>(placed.line);
        // The padding is whole points, so at scale 1 this is the padding plus the rounded pen.
        g.originX = static_cast<int>(std::lround((static_cast<float>(padding) + penX) * scale));
        g.baselineY = static_cast<int>(std::lround((static_cast<float>(padding) + baseline) * scale));
        // The border must be made first, because toCoverage takes the outline away.
        if (stroker) g.border = outsideBorder(outline, stroker);
        g.fill = toCoverage(std::move(outline));
        if (g.fill) glyphs.push_back(std::move(g));
    }
    return glyphs;
}

}  // namespace

std::optional<TextBitmap> rasterizeText(FT_Library library, FT_Face face, const TextLayout& layout,
                                        const TextStyle& style) {
    // Written as !(scale > 0) so that a NaN scale is refused as well.
    if (!library || !face || layout.glyphs.empty() || !(style.scale > 0)) return std::nullopt;
    // The layout was measured at the unscaled size. Loading glyphs at the scaled one renders them
    // at the image's own resolution instead of enlarging bitmaps.
    setFaceSize(face, style.fontSize * style.scale);

    StrokerPtr stroker;
    const int padding = style.outline ? std::max(0, style.outline->width) : 0;  // points
    if (padding > 0) {
        FT_Stroker raw = nullptr;
        // If no stroker can be made, the text is still drawn, without its outline; the later steps
        // test `stroker`, not the style.
        if (FT_Stroker_New(library, &raw) == 0) {
            stroker.reset(raw);
            // The radius is 26.6 in image pixels: a width of 2 points at scale 2 gives 256, which
            // is 4 pixels.
            const auto radius = static_cast<FT_Fixed>(std::lround(static_cast<float>(padding) * style.scale * 64));
            FT_Stroker_Set(raw, radius, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
        }
    }
    const std::vector<RenderedGlyph> glyphs = renderGlyphs(face, layout, style, stroker.get(), padding);

    PixelBox text;
    for (const auto& g : glyphs) {
        addBitmapBox(text, g, g.fill);
        addBitmapBox(text, g, g.border);
    }
    // Text made only of spaces has glyphs but no pixels, and ends here with no image.
    if (text.empty()) return std::nullopt;
    int shadowX = 0, shadowY = 0;  // image pixels, y down
    PixelBox all = text;
    if (style.shadow) {
        shadowX = static_cast<int>(std::lround(style.shadow->offset.x * style.scale));
        // The style's y offset points up and image rows run down, so the sign flips: an offset of
        // -2 at scale 2 puts the shadow 4 rows lower.
        shadowY = -static_cast<int>(std::lround(style.shadow->offset.y * style.scale));
        // Adds to the text's box rather than replacing it: text from x 0 to 10 with a shadow 3 to
        // the right needs 0 to 13.
        all.add(text.minX + shadowX, text.minY + shadowY, text.maxX + shadowX, text.maxY + shadowY);
    }

    const int width = all.maxX - all.minX;
    const int height = all.maxY - all.minY;
    Coverage fill(width, height, all.minX, all.minY);
    Coverage border(stroker ? width : 0, stroker ? height : 0, all.minX, all.minY);
    for (const auto& g : glyphs) {
        fill.blit(g, g.fill);
        border.blit(g, g.border);
    }
    // The shadow is cast by everything drawn: the outline when there is one, else the letters.
    const Coverage& caster = stroker ? border : fill;

    TextBitmap result;
    // Where the image's first pixel lies in the text box, in image pixels. It can be negative, for
    // example when a shadow reaches out to the left.
    result.left = all.minX;
    result.top = all.minY;
    Image& image = result.image;
    image.width = width;
    image.height = height;
    // The resize fills with zeros, so pixels that nothing covers keep colour 0 without being
    // written.
    image.pixels.resize(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Premultiplied pixel;
            // The order is back to front: shadow, outline, letters. The border layer also covers
            // the letter's inside, so the fill has to come after it.
            if (style.shadow) pixel.over(style.shadow->color, caster.at(x, y, shadowX, shadowY));
            if (stroker) pixel.over(style.outline->color, border.at(x, y));
            pixel.over(style.fill, fill.at(x, y));
            std::uint8_t* out = &image.pixels[(static_cast<std::size_t>(y) * width + x) * 4];
            // Divides the alpha back out, as the image stores plain colour. Uncovered pixels skip
            // this, which avoids dividing by zero.
            if (pixel.a > 0) {
                out[0] = toByte(pixel.r / pixel.a);
                out[1] = toByte(pixel.g / pixel.a);
                out[2] = toByte(pixel.b / pixel.a);
            }
            out[3] = toByte(pixel.a);
        }
    }
    return result;
}

}  // namespace engine
