/*
 * Measures text and paints it with cairo in layers: shadow first, then outline, then fill on top.
 * The style builders derive outline and shadow sizes from the font size. Measuring and drawing
 * select the font through the same helper, so a measured width matches what is painted later. A
 * paragraph is split into lines by measured width, and each line is drawn as a single text.
 */
#include "tools/artgen/text.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "tools/artgen/draw.h"

namespace artgen {

TextStyle outlinedWhite(double size) {
    TextStyle style;
    style.size = size;
    style.outline = palette::kOutline;
    // The outline grows with the text but has a floor: size 30 gives 2.5, while size 12 would give
    // 1 and is raised to 1.5.
    style.outlineWidth = std::max(1.5, size / 12);
    style.shadow = rgb(0, 0, 0, 0.45);
    style.shadowDy = std::max(1.0, size / 16);
    return style;
}

TextStyle inkText(double size) {
    TextStyle style;
    style.size = size;
    style.fill = palette::kInk;
    return style;
}

TextStyle goldTitle(double size) {
    TextStyle style;
    style.size = size;
    style.fill = palette::kGoldLight;
    style.gradient = true;
    style.fillBottom = palette::kGold;
    style.outline = rgb(70, 30, 6);
    style.outlineWidth = std::max(2.0, size / 11);
    style.shadow = rgb(0, 0, 0, 0.5);
    style.shadowDy = std::max(2.0, size / 14);
    style.shadowBlur = size / 10;
    return style;
}

namespace {

void applyFont(cairo_t* cr, const TextStyle& style) {
    cairo_select_font_face(cr, style.family, CAIRO_FONT_SLANT_NORMAL,
                           style.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, style.size);
    // Above 1x the letters are laid out unhinted, so a text sits and fits the same at every density
    // (hinted advances follow the pixel grid of one size). The 1x pack keeps the hinted look.
    if (drawingDensity() != 1) {
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        // Cairo copies the options into the context, so this function still owns its own object
        // and destroys it.
        cairo_set_font_options(cr, options);
        cairo_font_options_destroy(options);
    }
}

// Height of the capitals above the baseline, for level vertical centring.
double capHeight(cairo_t* cr) {
    cairo_text_extents_t extents;
    cairo_text_extents(cr, "H", &extents);
    // Cairo's y axis points down, so the bearing to the top of the letter is negative; negating it
    // gives a positive height.
    return -extents.y_bearing;
}

}  // namespace

double textWidth(cairo_t* cr, const std::string& text, const TextStyle& style) {
    cairo_save(cr);
    applyFont(cr, style);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    cairo_restore(cr);
    // The outline sticks out on both sides, so an advance of 100 with an outline of 3 measures
    // 106.
    return extents.x_advance + 2 * style.outlineWidth;
}

TextStyle fitted(cairo_t* cr, const std::string& text, TextStyle style, double maxWidth) {
    const double width = textWidth(cr, text, style);
    // Text that already fits keeps its size, and the test for a positive width keeps the division
    // defined.
    if (width > maxWidth && width > 0) {
        const double scale = maxWidth / width;
        style.size *= scale;
        // The outline is part of the measured width, so it shrinks by the same factor: a width of
        // 550 against a limit of 440 scales both by 0.8. Shadow offsets and blur keep their
        // values.
        style.outlineWidth *= scale;
    }
    return style;
}

void drawText(Canvas& canvas, const std::string& text, double x, double cy, const TextStyle& style,
              Align align) {
    cairo_t* cr = canvas.cr();
    cairo_save(cr);
    applyFont(cr, style);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    const double cap = capHeight(cr);
    double left = x;
    // Alignment uses the advance without the outline, so an outline reaches past x at a left or
    // right edge.
    if (align == Align::Center) left = x - extents.x_advance / 2;
    if (align == Align::Right) left = x - extents.x_advance;
    // With cy at 56 and capitals 40 high the baseline lands at 76, and the capitals span 36 to 76.
    const double baseline = cy + cap / 2;
    const auto glyphPath = [&](cairo_t* target) {
        // The target may be a context other than cr, with a font state of its own, so the font is
        // selected again.
        applyFont(target, style);
        cairo_move_to(target, left, baseline);
        cairo_text_path(target, text.c_str());
    };

    if (style.shadow.a > 0) {
        const auto shadowShape = [&](cairo_t* target) {
            glyphPath(target);
            if (style.outlineWidth > 0) {
                // A stroke is centred on its path, so half of it falls inside the glyph; doubling
                // the width leaves outlineWidth outside.
                cairo_set_line_width(target, style.outlineWidth * 2);
                cairo_set_line_join(target, CAIRO_LINE_JOIN_ROUND);
                setColor(target, style.shadow);
                cairo_stroke_preserve(target);
            }
        };
        if (style.shadowBlur > 0) {
            softShadow(canvas, shadowShape, style.shadowBlur, style.shadowDx, style.shadowDy, style.shadow);
        } else {
            // The inner save keeps the shadow's offset from moving the glyphs drawn after it.
            cairo_save(cr);
            cairo_translate(cr, style.shadowDx, style.shadowDy);
            shadowShape(cr);
            // Without an outline shadowShape sets no colour, so it has to be set before the fill.
            setColor(cr, style.shadow);
            cairo_fill(cr);
            cairo_restore(cr);
        }
    }
    glyphPath(cr);
    if (style.outlineWidth > 0) {
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_width(cr, style.outlineWidth * 2);
        setColor(cr, style.outline);
        cairo_stroke_preserve(cr);
    }
    if (style.gradient) {
        fillWith(cr,
                 linearGradient(0, baseline - cap, 0, baseline, {{0, style.fill}, {1, style.fillBottom}}));
    } else {
        setColor(cr, style.fill);
        cairo_fill_preserve(cr);
    }
    // cairo_restore does not bring back the path, so glyphs left here would join the caller's next
    // shape.
    cairo_new_path(cr);
    cairo_restore(cr);
}

namespace {

std::vector<std::string> wrapText(cairo_t* cr, const std::string& text, const TextStyle& style,
                                  double maxWidth) {
    std::vector<std::string> lines;
    std::istringstream paragraphs(text);
    std::string paragraph;
    while (std::getline(paragraphs, paragraph, '\n')) {
        std::istringstream words(paragraph);
        std::string word;
        std::string line;
        while (words >> word) {
            const std::string candidate = line.empty() ? word : line + " " + word;
            // A single word wider than maxWidth stays whole on its own line; testing for an empty
            // line avoids pushing a blank one before it.
            if (!line.empty() && textWidth(cr, candidate, style) > maxWidth) {
                lines.push_back(line);
                line = word;
            } else {
                line = candidate;
            }
        }
        // A blank paragraph pushes an empty line, which keeps its vertical space and counts in the
        // total.
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

int drawParagraph(Canvas& canvas, const std::string& text, double x, double firstCy, double maxWidth,
                  double lineHeight, const TextStyle& style, Align align) {
    const std::vector<std::string> lines = wrapText(canvas.cr(), text, style, maxWidth);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        drawText(canvas, lines[i], x, firstCy + static_cast<double>(i) * lineHeight, style, align);
    }
    return static_cast<int>(lines.size());
}

}  // namespace artgen
