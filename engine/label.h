// Text labels rendered with FreeType: TrueType files from the asset folder ("adventpro.ttf") or
// system fonts looked up by family name with a fallback. Colour, outline colour and width,
// shadow colour and offset, a line width with word wrapping, alignment and "\n" line breaks.
// The content size is the laid-out text's size in points; it is known without a renderer.
#pragma once

#include <memory>
#include <string>

#include "engine/node.h"

namespace engine {

enum class TextAlign { Left, Center, Right };

class Label : public Node {
public:
    // `fontFile` in the asset folder; `size` in points.
    static std::unique_ptr<Label> createWithTTF(const std::string& text, const std::string& fontFile,
                                                float size, float lineWidth = 0,
                                                TextAlign align = TextAlign::Left);
    // `family` such as "Arial": the pack's "<family>.ttf" when it has one, else the installed font
    // that matches best, else a default system font.
    static std::unique_ptr<Label> createWithSystemFont(const std::string& text, const std::string& family,
                                                       float size);
    Label();
    ~Label() override;

    void setString(const std::string& text);
    const std::string& string() const { return text_; }
    void setTextColor(Color4 c);
    Color4 textColor() const { return textColor_; }
    void enableOutline(Color4 color, int widthPoints);
    void disableOutline();
    void enableShadow(Color4 color, Vec2 offset);
    void enableBold();
    // 0 = no wrapping; otherwise words wrap at this width (points).
    void setLineWidth(float width);
    void setAlignment(TextAlign align);

    void draw(DrawContext& ctx, const Affine& world, std::uint8_t opacity) override;
    // Rasterises the text now when it changed since (or was rasterised for another scale).
    void prepareToDraw(float pixelsPerPoint) override;
    std::string_view typeName() const override { return "Label"; }

    struct Impl;

private:
    void relayout();

    std::string text_;
    Color4 textColor_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
