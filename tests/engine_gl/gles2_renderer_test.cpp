// Real pixels from the GL ES 2 renderer, drawn into an offscreen EGL pbuffer.
#include "engine/gl/gles2_renderer.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/gl/egl_offscreen.h"
#include "engine/image.h"

namespace engine {
namespace {

constexpr int kWidth = 128, kHeight = 64;
// Three different channels, none of them zero, tell the background from black bars and from a
// frame with swapped channels.
constexpr Color4 kClear{10, 20, 30, 255};
// A default Color4 is opaque white, which as a tint leaves a texel's colour as it is.
constexpr Color4 kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{};

// Pixels are four bytes each, red first, with no padding between rows.
Image solidImage(int width, int height, Color4 c) {
    Image image{width, height, {}};
    for (int i = 0; i < width * height; ++i) image.pixels.insert(image.pixels.end(), {c.r, c.g, c.b, c.a});
    return image;
}

// Top row red | green, bottom row blue | white.
Image quadrantImage() {
    return Image{2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}};
}

// Without a texture the quad is filled with the plain colour; with one, the colour is its tint.
// The corners run counter-clockwise from the bottom left, and the texture coordinates below must
// keep that same order or the image comes out turned or mirrored.
Quad quadAt(Rect r, TextureId texture = kNoTexture, TextureSlot slot = {}, Color4 color = {}) {
    Quad q;
    q.texture = texture;
    q.corner[0] = {r.minX(), r.minY()};
    q.corner[1] = {r.maxX(), r.minY()};
    q.corner[2] = {r.maxX(), r.maxY()};
    q.corner[3] = {r.minX(), r.maxY()};
    // v = 0 is the image's top row, which sits at the quad's top edge.
    q.uv[0] = {slot.u0, slot.v1};
    q.uv[1] = {slot.u1, slot.v1};
    q.uv[2] = {slot.u1, slot.v0};
    q.uv[3] = {slot.u0, slot.v0};
    q.color = color;
    return q;
}

// The quad takes its coordinates from the slot as the caller holds it. After compactTextures has
// moved images, the caller has to fetch the slot again with slotOf.
Quad spriteAt(Rect r, TextureSlot slot, Color4 tint = {}) {
    return quadAt(r, slot.id, slot, tint);
}

// Holds an offscreen context and a renderer that draws into it. A test brackets its drawing with
// begin() and finish(), and reads colours from the image finish() returns.
class Gles2RendererTest : public ::testing::Test {
  protected:
    // The context has to exist before the renderer is made. If it can't be created, the fatal
    // assertion leaves here and GoogleTest skips the test body, so no test runs with a null
    // renderer.
    void SetUp() override {
        offscreen_ = EglOffscreen::create(kWidth, kHeight);
        ASSERT_TRUE(offscreen_) << "no offscreen GL ES 2 context (Mesa's EGL is needed)";
        renderer_ = std::make_unique<Gles2Renderer>(pageSize_);
    }
    // The renderer goes first, while the context that owns its GL objects is still there.
    void TearDown() override {
        renderer_.reset();
        offscreen_.reset();
    }

    // Design points are pixels unless a test maps them otherwise.
    void begin(const Affine& designToPixels = Affine::identity(), Color4 clear = kClear) {
        renderer_->beginFrame({kWidth, kHeight}, designToPixels, clear);
    }
    // Ends the frame before reading it, so that quads still waiting in a batch are in the picture.
    // The image's rows run from the top down, which pixel() turns round.
    Image finish() {
        renderer_->endFrame();
        Image frame;
        EXPECT_TRUE(renderer_->readPixels(frame));
        return frame;
    }

    // Side of a square atlas page in pixels. It takes effect when SetUp makes the renderer, so a
    // later change does nothing.
    int pageSize_ = 2048;
    std::unique_ptr<EglOffscreen> offscreen_;
    std::unique_ptr<Gles2Renderer> renderer_;
};

// The pixel whose centre is at (x + 0.5, y + 0.5) in framebuffer pixels, origin bottom-left.
Color4 pixel(const Image& frame, int x, int y) {
    // Rows are stored from the top, so y is turned round: in a frame 64 pixels high, y = 0 reads
    // row 63 and y = 63 reads row 0.
    const std::uint8_t* p =
        &frame.pixels[(static_cast<std::size_t>(frame.height - 1 - y) * frame.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

::testing::AssertionResult near(Color4 actual, Color4 expected, int tolerance = 2) {
    // Works on ints, so the difference can be negative before abs. A channel that is off by
    // exactly the tolerance still passes, which leaves room for rounding in the blend.
    auto off = [&](int a, int b) { return std::abs(a - b) > tolerance; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b) ||
        off(actual.a, expected.a)) {
        // The unary plus makes the stream print each channel as a number instead of a character.
        return ::testing::AssertionFailure()
               << "got (" << +actual.r << ", " << +actual.g << ", " << +actual.b << ", " << +actual.a
               << "), expected (" << +expected.r << ", " << +expected.g << ", " << +expected.b << ", "
               << +expected.a << ")";
    }
    return ::testing::AssertionSuccess();
}

TEST_F(Gles2RendererTest, SolidQuadCoversItsRectangleThroughTheDesignMapping) {
    // Design (10, 5)-(30, 15) at two pixels per point: pixels (20, 10)-(60, 30).
    begin(Affine::scale(2, 2));
    renderer_->drawQuad(quadAt({10, 5, 20, 10}, kNoTexture, {}, kRed));
    Image frame = finish();
    ASSERT_EQ(frame.width, kWidth);
    ASSERT_EQ(frame.height, kHeight);
    // A pixel is covered when its centre lies inside: x 20 to 59 and y 10 to 29. Pixel 60 has its
    // centre at 60.5, past the edge at 60. The pixels tested sit directly on both sides of each
    // edge, so a shift by one pixel fails.
    EXPECT_TRUE(near(pixel(frame, 20, 10), kRed));
    EXPECT_TRUE(near(pixel(frame, 59, 29), kRed));
    EXPECT_TRUE(near(pixel(frame, 19, 10), kClear));
    EXPECT_TRUE(near(pixel(frame, 60, 29), kClear));
    EXPECT_TRUE(near(pixel(frame, 20, 30), kClear));
    EXPECT_TRUE(near(pixel(frame, 20, 9), kClear));
    EXPECT_TRUE(near(pixel(frame, 100, 60), kClear));
}

TEST_F(Gles2RendererTest, TextureAppearsRightWayUp) {
    TextureSlot slot = renderer_->createTexture(quadrantImage());
    ASSERT_NE(slot.id, kNoTexture);
    begin();
    renderer_->drawQuad(spriteAt({0, 0, 40, 40}, slot));
    Image frame = finish();
    // Each of the two texels spans 20 pixels, with centres at 10 and 30. Linear filtering mixes
    // colours between those centres, so the samples at 5 and 35 are taken outside them, where the
    // colours are pure.
    EXPECT_TRUE(near(pixel(frame, 5, 35), kRed));     // top left
    EXPECT_TRUE(near(pixel(frame, 35, 35), kGreen));  // top right
    EXPECT_TRUE(near(pixel(frame, 5, 5), kBlue));     // bottom left
    EXPECT_TRUE(near(pixel(frame, 35, 5), kWhite));   // bottom right
}

TEST_F(Gles2RendererTest, TintAndOpacityBlendOverWhatIsBelow) {
    struct Case {
        const char* what;
        Color4 texel, tint, expected;
    };
    // The texel is multiplied by the tint, then laid over kClear by the resulting alpha. Half
    // opacity: 128 / 255 = 0.502, so red is 255 * 0.502 + 10 * 0.498 = 133. Two halves multiply to
    // 0.252, so red is 64 + 7 = 71. The frame's own alpha stays 255 in every case.
    const Case cases[] = {
        {"opaque white tinted red", kWhite, kRed, kRed},
        {"half opacity over the clear colour", kWhite, {255, 255, 255, 128}, {133, 138, 143, 255}},
        {"tint multiplies the texel", {200, 100, 50, 255}, {128, 255, 255, 255}, {100, 100, 50, 255}},
        {"half-transparent texel", {255, 0, 0, 128}, kWhite, {133, 10, 15, 255}},
        {"both alphas multiply", {255, 255, 255, 128}, {255, 255, 255, 128}, {71, 79, 86, 255}},
        {"opacity zero leaves the background", kRed, {255, 255, 255, 0}, kClear},
    };
    for (const Case& c : cases) {
        TextureSlot slot = renderer_->createTexture(solidImage(4, 4, c.texel));
        begin();
        renderer_->drawQuad(spriteAt({0, 0, 64, 64}, slot, c.tint));
        Image frame = finish();
        EXPECT_TRUE(near(pixel(frame, 30, 30), c.expected)) << c.what;
        renderer_->destroyTexture(slot.id);
    }
}

// At 16 pixels per texel, the outermost pixel samples 0.03 texels from the image's edge. Filtering
// there gives nearly half the weight to whatever lies next to the image on the page, so the page
// must hold something harmless around it.
TEST_F(Gles2RendererTest, LinearFilteringNeverReadsTheNeighbourOnThePage) {
    // Two small images side by side on one page, the red one stretched 16 times.
    TextureSlot red = renderer_->createTexture(solidImage(4, 4, kRed));
    TextureSlot green = renderer_->createTexture(solidImage(4, 4, kGreen));
    // Only a neighbour on the same page could bleed in, so the test means nothing if the two are
    // apart.
    ASSERT_EQ(renderer_->atlas().pageOf(red.id), renderer_->atlas().pageOf(green.id));
    begin();
    renderer_->drawQuad(spriteAt({0, 0, 64, 64}, red));
    Image frame = finish();
    // All four edges are walked, so the test doesn't depend on which side the green image was
    // placed. Empty page texels bleeding in would fail it as well.
    for (int i = 0; i < 64; ++i) {
        EXPECT_TRUE(near(pixel(frame, i, 0), kRed)) << "bottom edge at " << i;
        EXPECT_TRUE(near(pixel(frame, i, 63), kRed)) << "top edge at " << i;
        EXPECT_TRUE(near(pixel(frame, 0, i), kRed)) << "left edge at " << i;
        EXPECT_TRUE(near(pixel(frame, 63, i), kRed)) << "right edge at " << i;
    }
}

TEST_F(Gles2RendererTest, ClipsCutQuadsAndNestedClipsIntersect) {
    begin(Affine::scale(2, 2));  // clips are in design points too
    renderer_->pushClip({0, 0, 20, 32});
    renderer_->pushClip({10, 0, 40, 10});  // with the outer one: design x 10-20, y 0-10
    // Covers the whole frame, 128 x 64 pixels, so every edge seen in the red comes from the clips.
    renderer_->drawQuad(quadAt({0, 0, 64, 32}, kNoTexture, {}, kRed));
    renderer_->popClip();
    renderer_->drawQuad(quadAt({0, 20, 64, 12}, kNoTexture, {}, kGreen));  // outer clip only
    renderer_->popClip();
    renderer_->drawQuad(quadAt({60, 0, 4, 4}, kNoTexture, {}, kBlue));  // unclipped again
    Image frame = finish();
    // The intersection is x 20-40 and y 0-20 in pixels. The next four checks look just inside two
    // of its corners and just outside its sides.
    EXPECT_TRUE(near(pixel(frame, 20, 0), kRed));
    EXPECT_TRUE(near(pixel(frame, 39, 19), kRed));
    EXPECT_TRUE(near(pixel(frame, 19, 5), kClear));
    EXPECT_TRUE(near(pixel(frame, 40, 5), kClear));
    EXPECT_TRUE(near(pixel(frame, 30, 20), kClear));
    // x = 10 lies outside the inner clip but inside the outer one, so green here shows that the
    // pop brought the outer clip back. At x = 40 the outer clip still cuts.
    EXPECT_TRUE(near(pixel(frame, 10, 50), kGreen));
    EXPECT_TRUE(near(pixel(frame, 39, 63), kGreen));
    EXPECT_TRUE(near(pixel(frame, 40, 50), kClear));
    EXPECT_TRUE(near(pixel(frame, 125, 2), kBlue));
}

// A solid quad names no texture, yet it must not break the batch of the page in use. Here images
// and solid quads alternate, the worst case if each kind needed its own call.
TEST_F(Gles2RendererTest, QuadsOfOnePageShareOneDrawCallUnlessBatchingIsOff) {
    TextureSlot a = renderer_->createTexture(solidImage(8, 8, kRed));
    TextureSlot b = renderer_->createTexture(quadrantImage());
    auto drawScene = [&] {
        begin();
        for (int i = 0; i < 10; ++i) {
            renderer_->drawQuad(spriteAt({i * 10.0f, 0, 8, 8}, i % 2 ? a : b));
            renderer_->drawQuad(quadAt({i * 10.0f, 20, 8, 8}, kNoTexture, {}, kBlue));  // solid, same page
        }
        renderer_->endFrame();
        // The statistics describe the frame just ended, so they are taken after endFrame.
        return renderer_->lastFrameStats();
    };
    FrameStats batched = drawScene();
    EXPECT_EQ(batched.quads, 20u);
    EXPECT_EQ(batched.drawCalls, 1u);
    // Memory is counted by whole pages at four bytes a pixel, however little the two small images
    // fill.
    EXPECT_EQ(batched.textureBytes, 2048ull * 2048 * 4);

    // With batching off, each of the 20 quads is a draw call of its own, though they all use one
    // page.
    renderer_->setBatching(false);
    FrameStats unbatched = drawScene();
    EXPECT_EQ(unbatched.quads, 20u);
    EXPECT_EQ(unbatched.drawCalls, 20u);
}

// The two translucent quads overlap between 20 and 40 on both axes, where the result depends on
// which is drawn first. Batching must therefore keep the order of the drawQuad calls.
TEST_F(Gles2RendererTest, UnbatchedFrameLooksTheSame) {
    TextureSlot slot = renderer_->createTexture(quadrantImage());
    auto drawScene = [&] {
        begin();
        renderer_->drawQuad(spriteAt({0, 0, 40, 40}, slot, {255, 255, 255, 160}));
        renderer_->drawQuad(quadAt({20, 20, 40, 40}, kNoTexture, {}, {0, 255, 0, 100}));
        return finish();
    };
    Image batched = drawScene();
    renderer_->setBatching(false);
    Image unbatched = drawScene();
    // Compared byte for byte without a tolerance: the same blends in the same order on one context
    // should round alike.
    EXPECT_EQ(batched.pixels, unbatched.pixels);
}

// Runs the renderer with pages so small that one or two images fill them, which makes page changes
// cheap to provoke.
class SmallPageTest : public Gles2RendererTest {
  protected:
    // The constructor runs before SetUp, which hands this size to the renderer.
    SmallPageTest() { pageSize_ = 64; }
};

// Batches follow the drawing order: going back to the red page opens a new batch, since joining
// the first one would draw the quad beneath those drawn in between.
TEST_F(SmallPageTest, PageChangesAndClipsStartNewBatches) {
    // 40 x 40 images: one per 64-pixel page.
    TextureSlot red = renderer_->createTexture(solidImage(40, 40, kRed));
    TextureSlot green = renderer_->createTexture(solidImage(40, 40, kGreen));
    ASSERT_NE(renderer_->atlas().pageOf(red.id), renderer_->atlas().pageOf(green.id));
    begin();
    renderer_->drawQuad(spriteAt({0, 0, 10, 10}, red));
    renderer_->drawQuad(spriteAt({10, 0, 10, 10}, red));
    renderer_->drawQuad(quadAt({20, 0, 10, 10}, kNoTexture, {}, kBlue));  // stays in the red batch
    renderer_->drawQuad(spriteAt({30, 0, 10, 10}, green));                // 2
    renderer_->drawQuad(spriteAt({40, 0, 10, 10}, red));                  // 3
    // The clip is larger than the quad and cuts nothing off it; the change of state alone ends the
    // batch.
    renderer_->pushClip({0, 0, 100, 100});
    renderer_->drawQuad(spriteAt({50, 0, 10, 10}, red));  // 4: the scissor changed
    renderer_->popClip();
    renderer_->drawQuad(spriteAt({60, 0, 10, 10}, red));  // 5
    Image frame = finish();
    // Seven quads in five calls: red, red and blue; green; red; the clipped red; the last red.
    EXPECT_EQ(renderer_->lastFrameStats().drawCalls, 5u);
    EXPECT_EQ(renderer_->lastFrameStats().quads, 7u);
    EXPECT_EQ(renderer_->lastFrameStats().textureBytes, 2ull * 64 * 64 * 4);
    EXPECT_TRUE(near(pixel(frame, 25, 5), kBlue));
    EXPECT_TRUE(near(pixel(frame, 35, 5), kGreen));
    EXPECT_TRUE(near(pixel(frame, 65, 5), kRed));
}

TEST_F(SmallPageTest, ImageLargerThanAPageGetsATextureOfItsOwn) {
    Image wide{100, 2, {}};
    // Red on the left half and blue on the right, so that both ends of the image can be
    // recognised.
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 100; ++x) {
            Color4 c = x < 50 ? kRed : kBlue;
            wide.pixels.insert(wide.pixels.end(), {c.r, c.g, c.b, c.a});
        }
    }
    TextureSlot slot = renderer_->createTexture(wide);
    ASSERT_NE(slot.id, kNoTexture);
    // The page is as wide as the image, 100, instead of the usual 64.
    EXPECT_EQ(renderer_->atlas().pageOf(slot.id)->width, 100);
    begin();
    renderer_->drawQuad(spriteAt({0, 0, 100, 20}, slot));
    Image frame = finish();
    EXPECT_TRUE(near(pixel(frame, 10, 10), kRed));
    // x = 90 lies beyond 64, so an image cut off at a page's width would show here.
    EXPECT_TRUE(near(pixel(frame, 90, 10), kBlue));
    EXPECT_FALSE(near(pixel(frame, 110, 10), kBlue));
}

TEST_F(SmallPageTest, LabelChurnReusesPagesAndEmptyPagesGo) {
    // A score label rendered again and again must not pile up pages.
    TextureSlot label = renderer_->createTexture(solidImage(30, 12, kWhite));
    // The old label goes before the new one is made, so its place is free to be used again. The
    // widths run from 20 to 39, so a new label often doesn't fit its predecessor's place exactly.
    for (int i = 0; i < 500; ++i) {
        renderer_->destroyTexture(label.id);
        label = renderer_->createTexture(solidImage(20 + i % 20, 12, kWhite));
    }
    EXPECT_EQ(renderer_->atlas().pageCount(), 1u);

    TextureSlot big = renderer_->createTexture(solidImage(50, 50, kRed));  // needs a second page
    EXPECT_EQ(renderer_->atlas().pageCount(), 2u);
    // The page goes with its last image, at once, while the label keeps the first page alive.
    renderer_->destroyTexture(big.id);
    EXPECT_EQ(renderer_->atlas().pageCount(), 1u);
    renderer_->destroyTexture(big.id);  // twice: ignored
    EXPECT_EQ(renderer_->atlas().pageCount(), 1u);
}

// A page left full of holes by images that went: an image that fits none of the holes would need a
// second page, until the page is laid out afresh around a place for it. That may happen mid-frame:
// what was drawn before comes out as drawn, and what is drawn after takes the new places.
TEST_F(SmallPageTest, CompactingMidFrameMakesRoomAndKeepsEveryQuadRight) {
    const std::uint64_t onePage = 64ull * 64 * 4;
    // Small tiles, each its own colour, until the page is full.
    std::vector<TextureSlot> tiles;
    // memoryAfterUpload tells what the memory would come to with one more image, without uploading
    // it. The loop thus stops just before the tile that would open a second page.
    for (int i = 0; renderer_->memoryAfterUpload({8, 8}) == onePage; ++i) {
        // Keeps the loop from running for ever. At most 64 tiles of 8 x 8 fit a page anyway.
        ASSERT_LT(i, 100);
        // Even at i = 99 the shade is 238, so it fits a byte and no two tiles share a colour.
        const auto shade = static_cast<std::uint8_t>(40 + i * 2);
        const Color4 colour{shade, 0, static_cast<std::uint8_t>(255 - shade), 255};
        tiles.push_back(renderer_->createTexture(solidImage(8, 8, colour)));
    }
    std::vector<TextureSlot> kept;
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        // Freeing every second tile leaves much free space, but in holes the size of a tile. Tile
        // 0 is even and is kept, so kept.front() has the first colour.
        if (i % 2 == 1) {
            renderer_->destroyTexture(tiles[i].id);
        } else {
            kept.push_back(tiles[i]);
        }
    }
    ASSERT_EQ(renderer_->atlas().pageCount(), 1u);
    ASSERT_GT(renderer_->memoryAfterUpload({30, 30}), onePage) << "no hole takes the large image";
    // The colour of tile 0: shade 40, and 255 - 40 = 215.
    const Color4 first{40, 0, 215, 255};
    // How many tiles fit is up to the packer, so the last one's colour is read from a frame drawn
    // before compacting instead of being worked out.
    const Color4 last = pixel(
        [&] {
            begin();
            renderer_->drawQuad(spriteAt({0, 0, 10, 10}, kept.back()));
            return finish();
        }(),
        5, 5);

    begin();
    renderer_->drawQuad(spriteAt({0, 0, 10, 10}, kept.front()));  // from its old place
    // The quad above may still be waiting in a batch that refers to the old layout. It has to be
    // drawn before the page's contents move, or it would show another tile.
    ASSERT_TRUE(renderer_->compactTextures({30, 30}));
    EXPECT_EQ(renderer_->memoryAfterUpload({30, 30}), onePage);
    const TextureSlot large = renderer_->createTexture(solidImage(30, 30, kGreen));
    EXPECT_EQ(renderer_->atlas().pageCount(), 1u);
    // Ids survive compacting but places don't: the slots in kept still hold the old coordinates,
    // so slotOf is asked for the new ones.
    renderer_->drawQuad(spriteAt({20, 0, 10, 10}, renderer_->slotOf(kept.front().id)));
    renderer_->drawQuad(spriteAt({40, 0, 10, 10}, renderer_->slotOf(kept.back().id)));
    renderer_->drawQuad(spriteAt({60, 0, 30, 30}, large));
    const Image frame = finish();
    EXPECT_TRUE(near(pixel(frame, 5, 5), first));
    EXPECT_TRUE(near(pixel(frame, 25, 5), first));
    EXPECT_TRUE(near(pixel(frame, 45, 5), last));
    EXPECT_TRUE(near(pixel(frame, 75, 15), kGreen));
}

TEST_F(Gles2RendererTest, AfterALostContextTexturesAreMadeAgainWithoutTheOldPages) {
    TextureSlot old = renderer_->createTexture(quadrantImage());
    begin();
    renderer_->drawQuad(spriteAt({0, 0, 40, 40}, old));
    finish();

    // The context goes away with its objects; a new one takes its place.
    renderer_->notifyContextLost();
    // The renderer is told before the old context is destroyed and the new one made. Textures can
    // be created again only once the new context is there.
    EXPECT_TRUE(renderer_->contextLost());
    offscreen_.reset();
    offscreen_ = EglOffscreen::create(kWidth, kHeight);
    ASSERT_TRUE(offscreen_);

    TextureSlot fresh = renderer_->createTexture(quadrantImage());
    // Creating a texture on the new context is what ends the lost state here.
    EXPECT_FALSE(renderer_->contextLost());
    // Ids must not be handed out again after a loss, or a stale slot would name a new image and
    // the destroy below would remove it.
    EXPECT_NE(fresh.id, old.id);
    renderer_->destroyTexture(old.id);  // a stale id names nothing now
    begin();
    renderer_->drawQuad(spriteAt({0, 0, 40, 40}, fresh));
    renderer_->drawQuad(spriteAt({60, 0, 40, 40}, old));  // skipped
    Image frame = finish();
    // The stale quad is left out of the count as well as the picture; (80, 20) below lies in the
    // place it would have covered.
    EXPECT_EQ(renderer_->lastFrameStats().quads, 1u);
    // One page: the one from before the loss is no longer counted.
    EXPECT_EQ(renderer_->lastFrameStats().textureBytes, 2048ull * 2048 * 4);
    EXPECT_TRUE(near(pixel(frame, 5, 35), kRed));
    EXPECT_TRUE(near(pixel(frame, 35, 5), kWhite));
    EXPECT_TRUE(near(pixel(frame, 80, 20), kClear));
}

TEST(FitCentred, KeepsTheShapeAndCentres) {
    // The scale is the smaller of the two ratios, and the space left over is halved. For {568,
    // 640} it is 568 / 1136 = 0.5, so the height is 320 and y is (640 - 320) / 2 = 160. An empty
    // frame has no ratio and gives an empty rectangle.
    struct Case {
        Size frame, drawable;
        int x, y, width, height;
    };
    const Case cases[] = {
        {{1136, 640}, {1136, 640}, 0, 0, 1136, 640},    {{1136, 640}, {2272, 1280}, 0, 0, 2272, 1280},
        {{1136, 640}, {1136, 1000}, 0, 180, 1136, 640},  // taller window: bars above and below
        {{1136, 640}, {1400, 640}, 132, 0, 1136, 640},   // wider window: bars at the sides
        {{1136, 640}, {568, 640}, 0, 160, 568, 320},    {{0, 0}, {800, 600}, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        PixelRect r = fitCentred(c.frame, c.drawable);
        EXPECT_EQ(r.x, c.x);
        EXPECT_EQ(r.y, c.y);
        EXPECT_EQ(r.width, c.width);
        EXPECT_EQ(r.height, c.height);
    }
}

TEST_F(Gles2RendererTest, ResizedDrawableShowsTheFrameScaledAndCentredWithBars) {
    // The engine draws a 32 x 32 frame into a 128 x 64 framebuffer: scaled by two, centred.
    renderer_->setDrawableSize({kWidth, kHeight});
    renderer_->beginFrame({32, 32}, Affine::identity(), kClear);
    renderer_->drawQuad(quadAt({0, 0, 16, 32}, kNoTexture, {}, kRed));  // the frame's left half
    renderer_->endFrame();
    Image frame;
    // readPixels returns only the area the frame takes up, without the bars, so x counts from the
    // area's left edge: x = 40 is frame pixel 20, in the half left clear.
    ASSERT_TRUE(renderer_->readPixels(frame));
    ASSERT_EQ(frame.width, 64);  // the frame's area at two pixels per frame pixel
    ASSERT_EQ(frame.height, 64);
    EXPECT_TRUE(near(pixel(frame, 10, 10), kRed));
    EXPECT_TRUE(near(pixel(frame, 40, 10), kClear));

    std::uint8_t bar[4] = {};
    // glReadPixels counts from the framebuffer's corner instead. The frame's area starts at (128 -
    // 64) / 2 = 32, so x = 10 is in the bar, which is black and not kClear, and x = 40 is frame
    // pixel 4.
    glReadPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, bar);  // left of the centred area
    EXPECT_TRUE(near({bar[0], bar[1], bar[2], bar[3]}, {0, 0, 0, 255}));
    glReadPixels(40, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, bar);  // the frame's left half
    EXPECT_TRUE(near({bar[0], bar[1], bar[2], bar[3]}, kRed));
}

}  // namespace
}  // namespace engine
