// Measures how sharp a few elements look on a screen of many pixels per point: each element drawn
// as the engine draws it on a WxH screen (one quad over its size in points, through the GL ES 2
// renderer offscreen) is compared with the same element drawn directly at that pixel size: the art
// generator's image at the screen's density (farkle_artgen --density S DIR) for images, FreeType at
// the point size times the scale for a label. "before" draws the 1x image and the label rasterised
// at one pixel a point, as the engine did; "after" draws the 2x image and the label rasterised at
// the view's scale. Prints SSIM on luminance (8 x 8 windows, every position) over the element's
// pixels and a 4-pixel margin, all on one opaque background.
//
//   farkle_sharpness ASSETS REFERENCE_DIR WxH
//     ASSETS: the built pack (assets/ with assets/2x/); REFERENCE_DIR: the generator's images at
//     the density of WxH (printed by this tool when the folder lacks them).
#include <GLES2/gl2.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/font_cache.h"
#include "engine/gl/egl_offscreen.h"
#include "engine/gl/gles2_renderer.h"
#include "engine/image.h"
#include "engine/text_layout.h"
#include "engine/text_raster.h"
#include "engine/textured_quad.h"
#include "tools/image_quality/ssim.h"

namespace {

using engine::Image;

constexpr engine::Color4 kBackground{34, 110, 64, 255};  // the felt's green
constexpr int kMargin = 4;

// Pixels per design point of the game's view on a WxH screen (one side of 1136 x 640 fills it).
float viewScale(float width, float height) {
    return 1136.0f / 640 > width / height ? width / 1136 : height / 640;
}

// An image placed on the screen: its pixels and where its top-left pixel lies (x right, y down).
struct Placed {
    Image image;
    float left = 0, top = 0;  // screen pixels
};

// Draws the image over `points` (its size in points) with its top-left corner at screen pixel
// (x, y), as a sprite is drawn, and reads the frame back (top row first).
Image drawOnScreen(int width, int height, float scale, const Image& image, engine::Size points, int x, int y) {
    auto offscreen = engine::EglOffscreen::create(width, height);
    if (!offscreen) return {};
    Image frame;
    {
        engine::Gles2Renderer renderer;
        const engine::TextureSlot slot = renderer.createTexture(image);
        renderer.beginFrame({static_cast<float>(width), static_cast<float>(height)},
                            engine::Affine::scale(scale, scale), kBackground);
        const float bottom = static_cast<float>(height - y) / scale - points.height;
        const engine::Rect rect(static_cast<float>(x) / scale, bottom, points.width, points.height);
        renderer.drawQuad(engine::texturedQuad(engine::Affine::identity(), rect, slot, {255, 255, 255, 255}));
        renderer.endFrame();
        renderer.readPixels(frame);
        glFinish();
    }
    return frame;
}

// The straight-alpha image over the background at integer screen pixel (x, y), in a frame.
Image composite(int width, int height, const Image& image, int x, int y) {
    Image frame{width, height, {}};
    frame.pixels.resize(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < frame.pixels.size(); i += 4) {
        frame.pixels[i] = kBackground.r;
        frame.pixels[i + 1] = kBackground.g;
        frame.pixels[i + 2] = kBackground.b;
        frame.pixels[i + 3] = 255;
    }
    for (int row = 0; row < image.height; ++row) {
        for (int column = 0; column < image.width; ++column) {
            const int fx = x + column, fy = y + row;
            if (fx < 0 || fy < 0 || fx >= width || fy >= height) continue;
            const std::uint8_t* in = &image.pixels[(static_cast<std::size_t>(row) * image.width + column) * 4];
            std::uint8_t* out = &frame.pixels[(static_cast<std::size_t>(fy) * width + fx) * 4];
            const float alpha = static_cast<float>(in[3]) / 255;
            for (int c = 0; c < 3; ++c)
                out[c] = static_cast<std::uint8_t>(std::lround(in[c] * alpha + out[c] * (1 - alpha)));
        }
    }
    return frame;
}

// Mean SSIM of the two frames' luminance over the box.
double ssim(const Image& a, const Image& b, int x0, int y0, int x1, int y1) {
    return image_quality::meanSsim(image_quality::luminance(a), image_quality::luminance(b), x0, y0, x1, y1);
}

struct Score {
    double before = 0, after = 0;
};

// One image of the pack: its 1x and 2x versions drawn on the screen against the generator's.
std::optional<Score> measureImage(const std::string& assets, const std::string& references, const std::string& name,
                                  int width, int height, float scale) {
    const auto oneX = engine::loadImage(assets + "/" + name);
    const auto twoX = engine::loadImage(assets + "/2x/" + name);
    const auto reference = engine::loadImage(references + "/" + name);
    if (!oneX || !twoX || !reference) return std::nullopt;
    const engine::Size points(static_cast<float>(oneX->width), static_cast<float>(oneX->height));
    const int x = 100, y = 100;
    const Image expected = composite(width, height, *reference, x, y);
    const Image before = drawOnScreen(width, height, scale, *oneX, points, x, y);
    const Image after = drawOnScreen(width, height, scale, *twoX, points, x, y);
    const int x1 = x + static_cast<int>(std::ceil(points.width * scale)) + kMargin;
    const int y1 = y + static_cast<int>(std::ceil(points.height * scale)) + kMargin;
    return Score{ssim(before, expected, x - kMargin, y - kMargin, x1, y1),
                 ssim(after, expected, x - kMargin, y - kMargin, x1, y1)};
}

// The table's total score label ("1050", 35 points, the table's font), rasterised at one pixel a
// point and at the view's scale, drawn over its box, against FreeType at the screen's pixel size.
std::optional<Score> measureLabel(const std::string& assets, int width, int height, float scale) {
    engine::AssetLocator locator(assets);
    engine::FontCache& fonts = engine::FontCache::shared();
    FT_Face face = fonts.assetFace(locator, "adventpro.ttf");
    constexpr float kPoints = 35;
    const engine::TextLayout layout = engine::layoutText(face, "1050", {kPoints, 0, engine::TextAlign::Left, 0});
    const auto raster = [&](float rasterScale) {
        engine::TextStyle style{kPoints, {255, 255, 255, 255}, 0, std::nullopt, std::nullopt, rasterScale};
        return engine::rasterizeText(fonts.library(), face, layout, style);
    };
    const auto one = raster(1), exact = raster(scale);
    if (!one || !exact) return std::nullopt;
    const int x = 100, y = 100;  // the text box's top-left corner, screen pixels
    const auto drawn = [&](const engine::TextBitmap& bitmap, float rasterScale) {
        const engine::Size points(static_cast<float>(bitmap.image.width) / rasterScale,
                                  static_cast<float>(bitmap.image.height) / rasterScale);
        const int left = x + static_cast<int>(std::lround(bitmap.left / rasterScale * scale));
        const int top = y + static_cast<int>(std::lround(bitmap.top / rasterScale * scale));
        return drawOnScreen(width, height, scale, bitmap.image, points, left, top);
    };
    const Image expected = composite(width, height, exact->image, x + exact->left, y + exact->top);
    const int x1 = x + static_cast<int>(std::ceil(layout.width * scale)) + kMargin;
    const int y1 = y + static_cast<int>(std::ceil(layout.height() * scale)) + kMargin;
    return Score{ssim(drawn(*one, 1), expected, x - kMargin, y - kMargin, x1, y1),
                 ssim(drawn(*exact, scale), expected, x - kMargin, y - kMargin, x1, y1)};
}

}  // namespace

int main(int argc, char** argv) {
    int width = 0, height = 0;
    if (argc != 4 || std::sscanf(argv[3], "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0) {
        std::fprintf(stderr, "usage: %s ASSETS REFERENCE_DIR WxH\n", argv[0]);
        return 2;
    }
    const std::string assets = argv[1], references = argv[2];
    const float scale = viewScale(static_cast<float>(width), static_cast<float>(height));
    std::printf("%dx%d: %.4f pixels per point (references: farkle_artgen --density %.4f %s)\n", width, height,
                scale, scale, references.c_str());
    int missing = 0;
    for (const char* name : {"Play_Dice_5_1.png", "Tap to bank.png", "Push_btn.png"}) {
        if (const auto score = measureImage(assets, references, name, width, height, scale)) {
            std::printf("  %-20s SSIM before %.4f  after %.4f\n", name, score->before, score->after);
        } else {
            std::printf("  %-20s missing from the pack or the references\n", name);
            ++missing;
        }
    }
    if (const auto score = measureLabel(assets, width, height, scale)) {
        std::printf("  %-20s SSIM before %.4f  after %.4f\n", "label \"1050\" 35pt", score->before, score->after);
    } else {
        std::printf("  label: no font\n");
        ++missing;
    }
    return missing == 0 ? 0 : 1;
}
