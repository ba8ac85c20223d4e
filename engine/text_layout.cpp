/*
 * Turns UTF-8 text into glyph indices with pen positions in 26.6 fixed point. The text is decoded
 * to code points, cut into paragraphs at newlines, wrapped when there is a limit, measured, and
 * then placed line by line. Placing comes last because a line's alignment depends on the widest
 * line. One Measurer serves wrapping, measuring and placing, so the three agree on widths; its
 * cached advances hold only for the size the face has at that time, so the face must be sized
 * first and not resized until the layout is done.
 */
#include "engine/text_layout.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

namespace engine {
namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;

// Malformed sequences become U+FFFD, one per bad byte, so broken text still shows where it breaks.
std::u32string decodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // A length of 0 marks a byte that cannot start a sequence, such as a stray continuation
        // byte.
        int length = lead < 0x80           ? 1
                     : (lead >> 5) == 0x6  ? 2
                     : (lead >> 4) == 0xE  ? 3
                     : (lead >> 3) == 0x1E ? 4
                                           : 0;
        // Keeps the payload bits of the lead byte; each continuation byte then adds six. For C3 A9
        // the length is 2, the lead gives 0x03, and (0x03 << 6) | 0x29 is 0xE9.
        char32_t code = length == 1   ? lead
                        : length == 2 ? lead & 0x1F
                        : length == 3 ? lead & 0x0F
                                      : lead & 0x07;
        // A sequence cut off by the end of the text fails here, so the loop below never reads past
        // the end.
        bool valid = length > 0 && i + static_cast<std::size_t>(length) <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        if (!valid) {
            out.push_back(kReplacementCharacter);
            // Skips one byte, not the length the lead promised, so a good character right after a
            // broken lead is still decoded: E2 41 gives U+FFFD and then "A".
            ++i;
            continue;
        }
        out.push_back(code);
        i += static_cast<std::size_t>(length);
    }
    return out;
}

// Advances and kerning of one face at one size, each glyph loaded once per layout.
class Measurer {
  public:
    Measurer(FT_Face face, FT_Pos extraAdvance) : face_(face), extra_(extraAdvance) {}

    FT_UInt glyphOf(char32_t code) const { return FT_Get_Char_Index(face_, code); }

    // The cached value already includes the extra advance. A glyph that fails to load counts as
    // the extra advance alone.
    FT_Pos advance(FT_UInt glyph) {
        if (auto it = advances_.find(glyph); it != advances_.end()) return it->second;
        FT_Pos value = 0;
        if (FT_Load_Glyph(face_, glyph, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) == 0)
            value = face_->glyph->advance.x;
        value += extra_;
        advances_.emplace(glyph, value);
        return value;
    }

    FT_Pos kerning(FT_UInt left, FT_UInt right) const {
        // Glyph 0 is the face's missing glyph and also what place() passes as the left neighbour
        // of a line's first glyph, so neither is kerned.
        if (!FT_HAS_KERNING(face_) || left == 0 || right == 0) return 0;
        FT_Vector delta{};
        FT_Get_Kerning(face_, left, right, FT_KERNING_DEFAULT, &delta);
        return delta.x;
    }

    // Pen positions of `line` from its left edge; returns its width (26.6).
    FT_Pos place(std::u32string_view line, std::vector<PlacedGlyph>* out, int lineIndex) {
        FT_Pos pen = 0;
        FT_UInt previous = 0;
        for (const char32_t code : line) {
            const FT_UInt glyph = glyphOf(code);
            // Kerning is added before the position is recorded, so it moves this glyph and not
            // just the next one. With a null `out` the same steps only measure.
            pen += kerning(previous, glyph);
            if (out) out->push_back({glyph, pen, lineIndex});
            pen += advance(glyph);
            previous = glyph;
        }
        return pen;
    }

  private:
    FT_Face face_;
    FT_Pos extra_;
    std::unordered_map<FT_UInt, FT_Pos> advances_;
};

// Splits one paragraph into lines no wider than `limit` (26.6), breaking at spaces. A single word
// wider than the limit keeps a line of its own.
std::vector<std::u32string> wrapParagraph(std::u32string_view paragraph, FT_Pos limit, Measurer& measurer) {
    std::vector<std::u32string> lines;
    std::u32string line;
    // An empty `line` cannot stand for "no word yet": a leading space makes the first word empty,
    // and the space must still be put back before the second.
    bool lineStarted = false;
    std::size_t start = 0;
    // With <=, an empty paragraph still runs once and gives one empty line, and a trailing space
    // gives an empty last word that keeps the space.
    while (start <= paragraph.size()) {
        std::size_t end = paragraph.find(U' ', start);
        if (end == std::u32string_view::npos) end = paragraph.size();
        const std::u32string_view word = paragraph.substr(start, end - start);
        std::u32string candidate = line;
        if (lineStarted) candidate += U' ';
        candidate += word;
        // The whole candidate is measured again rather than adding the word's width, because
        // kerning also applies across the joint.
        if (!lineStarted || measurer.place(candidate, nullptr, 0) <= limit) {
            line = std::move(candidate);
        } else {
            // The space at the break goes to neither line.
            lines.push_back(std::move(line));
            line.assign(word);
        }
        lineStarted = true;
        start = end + 1;
    }
    lines.push_back(std::move(line));
    return lines;
}

}  // namespace

void setFaceSize(FT_Face face, float fontSize) {
    // At 72 dpi one point is one pixel, and a width of 0 means the same as the height. A size of
    // 12.5 becomes 800 in 26.6.
    FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(fontSize * 64)), 72, 72);
}

TextLayout layoutText(FT_Face face, std::string_view utf8, const LayoutOptions& options) {
    TextLayout layout;
    // An empty layout has no glyphs and a line count of 0. Past this point there is at least one
    // line, which the widest-line lookup below relies on.
    if (!face || options.fontSize <= 0 || utf8.empty()) return layout;
    setFaceSize(face, options.fontSize);
    layout.ascender = static_cast<float>(face->size->metrics.ascender) / 64;
    layout.lineHeight = static_cast<float>(face->size->metrics.height) / 64;

    Measurer measurer(face, options.extraAdvance);
    const FT_Pos limit = static_cast<FT_Pos>(std::lround(options.lineWidth * 64));
    std::vector<std::u32string> lines;
    const std::u32string text = decodeUtf8(utf8);
    std::size_t start = 0;
    // With <=, text that ends in a newline gets an empty last line: "a\n" counts as two lines.
    while (start <= text.size()) {
        std::size_t end = text.find(U'\n', start);
        if (end == std::u32string::npos) end = text.size();
        std::u32string paragraph = text.substr(start, end - start);
        // Drops the carriage return of a "\r\n" ending, which would otherwise be placed as a
        // glyph.
        if (!paragraph.empty() && paragraph.back() == U'\r') paragraph.pop_back();
        if (limit > 0) {
            for (auto& line : wrapParagraph(paragraph, limit, measurer)) lines.push_back(std::move(line));
        } else {
            lines.push_back(std::move(paragraph));
        }
        start = end + 1;
    }

    std::vector<FT_Pos> widths;
    widths.reserve(lines.size());
    for (const auto& line : lines) widths.push_back(measurer.place(line, nullptr, 0));
    const FT_Pos widest = *std::max_element(widths.begin(), widths.end());
    const float alignFactor = options.align == TextAlign::Left     ? 0.0f
                              : options.align == TextAlign::Center ? 0.5f
                                                                   : 1.0f;

    layout.glyphs.reserve(text.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::size_t first = layout.glyphs.size();
        measurer.place(lines[i], &layout.glyphs, static_cast<int>(i));
        // If the widest line is 640 and this one 320, centring shifts it by 160, which is 2.5
        // pixels. The widest line itself never moves.
        const auto shift =
            static_cast<FT_Pos>(std::lround(static_cast<float>(widest - widths[i]) * alignFactor));
        for (std::size_t g = first; g < layout.glyphs.size(); ++g) layout.glyphs[g].penX += shift;
    }
    layout.lineCount = static_cast<int>(lines.size());
    layout.width = static_cast<float>(widest) / 64;
    return layout;
}

}  // namespace engine
