// Labels: layout on every change of text or style (it gives the content size, also without a
// renderer), rasterising into one image only when a pixel-wanting renderer draws the label after a
// change, never per frame. The layout is in points; the image is rasterised for the pixels a point
// covers on the screen, and made again when that changes.
#include "engine/label.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/engine.h"
#include "engine/font_cache.h"
#include "engine/text_layout.h"
#include "engine/text_raster.h"
#include "engine/textured_quad.h"

namespace engine {

struct Label::Impl {
    FT_Face face = nullptr;  // owned by the font cache; null when no font exists at all
    float fontSize = 0;
    float lineWidth = 0;
    TextAlign align = TextAlign::Left;
    bool bold = false;
    std::optional<TextOutline> outline;
    std::optional<TextShadow> shadow;

    TextLayout layout;
    bool bitmapDirty = true;
    float bitmapScale = 0;  // pixels per point the bitmap was made for
    std::string textureKey;  // empty until the first upload
    const Texture* texture = nullptr;
    Rect imageRect;  // where the bitmap lies in content space

    int padding() const { return outline ? std::max(0, outline->width) : 0; }
    // Synthetic bold widens every glyph by about 1/24 of the font size, as a heavier cut would.
    FT_Pos boldStrength() const { return bold ? static_cast<FT_Pos>(std::lround(fontSize * 64 / 24)) : 0; }
};

namespace {

std::uint64_t nextTextureNumber = 0;

}  // namespace

std::unique_ptr<Label> Label::createWithTTF(const std::string& text, const std::string& fontFile, float size,
                                            float lineWidth, TextAlign align) {
    auto label = std::make_unique<Label>();
    label->impl_->face = FontCache::shared().assetFace(Engine::get().assets(), fontFile);
    label->impl_->fontSize = size;
    label->impl_->lineWidth = lineWidth;
    label->impl_->align = align;
    label->text_ = text;
    label->relayout();
    return label;
}

std::unique_ptr<Label> Label::createWithSystemFont(const std::string& text, const std::string& family,
                                                   float size) {
    auto label = std::make_unique<Label>();
    label->impl_->face = FontCache::shared().systemFace(Engine::get().assets(), family);
    label->impl_->fontSize = size;
    label->text_ = text;
    label->relayout();
    return label;
}

Label::Label() : impl_(std::make_unique<Impl>()) {
    setAnchorPoint({0.5f, 0.5f});
}

Label::~Label() {
    if (!impl_->textureKey.empty() && Engine::exists()) Engine::get().textures().release(impl_->textureKey);
}

void Label::setString(const std::string& text) {
    if (text == text_) return;  // screens refresh their counters often; the bitmap stays
    text_ = text;
    relayout();
}

void Label::setTextColor(Color4 c) {
    if (c == textColor_) return;
    textColor_ = c;
    impl_->bitmapDirty = true;
}

void Label::enableOutline(Color4 color, int widthPoints) {
    if (impl_->outline && impl_->outline->color == color && impl_->outline->width == widthPoints) return;
    impl_->outline = TextOutline{color, widthPoints};
    relayout();
}

void Label::disableOutline() {
    if (!impl_->outline) return;
    impl_->outline.reset();
    relayout();
}

void Label::enableShadow(Color4 color, Vec2 offset) {
    if (impl_->shadow && impl_->shadow->color == color && impl_->shadow->offset == offset) return;
    impl_->shadow = TextShadow{color, offset};
    impl_->bitmapDirty = true;  // the shadow lies outside the content size
}

void Label::enableBold() {
    if (impl_->bold) return;
    impl_->bold = true;
    relayout();
}

void Label::setLineWidth(float width) {
    if (width == impl_->lineWidth) return;
    impl_->lineWidth = width;
    relayout();
}

void Label::setAlignment(TextAlign align) {
    if (align == impl_->align) return;
    impl_->align = align;
    relayout();
}

void Label::relayout() {
    Impl& m = *impl_;
    m.layout = layoutText(m.face, text_, {m.fontSize, m.lineWidth, m.align, m.boldStrength()});
    m.bitmapDirty = true;
    if (m.layout.lineCount == 0) {
        setContentSize({});
        return;
    }
    const auto pad = static_cast<float>(2 * m.padding());
    setContentSize({m.layout.width + pad, m.layout.height() + pad});
}

void Label::draw(DrawContext& ctx, const Affine& world, std::uint8_t opacity) {
    Impl& m = *impl_;
    if (m.layout.lineCount == 0) return;
    if (!ctx.renderer->wantsPixels()) {
        // Nothing looks at pixels: one untextured quad keeps the frame's quad count honest.
        const Size size = contentSize();
        ctx.renderer->drawQuad(
            texturedQuad(world, Rect(0, 0, size.width, size.height), {}, tint(color(), opacity)));
        return;
    }
    prepareToDraw(ctx.pixelsPerPoint);
    if (!m.texture) return;
    ctx.renderer->drawQuad(texturedQuad(world, m.imageRect, m.texture->slot, tint(color(), opacity)));
}

void Label::prepareToDraw(float pixelsPerPoint) {
    Impl& m = *impl_;
    const float scale = pixelsPerPoint > 0 ? pixelsPerPoint : 1;
    if (m.layout.lineCount == 0 || (!m.bitmapDirty && scale == m.bitmapScale)) return;
    m.bitmapDirty = false;
    m.bitmapScale = scale;
    const TextStyle style{m.fontSize, textColor_, m.boldStrength(), m.outline, m.shadow, scale};
    auto bitmap = rasterizeText(FontCache::shared().library(), m.face, m.layout, style);
    TextureCache& textures = Engine::get().textures();
    if (!bitmap) {
        if (!m.textureKey.empty()) textures.release(m.textureKey);
        m.textureKey.clear();
        m.texture = nullptr;
        return;
    }
    if (m.textureKey.empty()) m.textureKey = "label:" + std::to_string(++nextTextureNumber);
    m.texture = textures.fromImage(m.textureKey, bitmap->image, scale);
    const float w = static_cast<float>(bitmap->image.width) / scale;
    const float h = static_cast<float>(bitmap->image.height) / scale;
    // The bitmap's offsets are pixels from the box's top-left, y down.
    m.imageRect = Rect(static_cast<float>(bitmap->left) / scale,
                       contentSize().height - static_cast<float>(bitmap->top) / scale - h, w, h);
}

}  // namespace engine
