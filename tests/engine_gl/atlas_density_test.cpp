// The texture pages of the 2x image set, on a real offscreen GL ES 2 context.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/gl/egl_offscreen.h"
#include "engine/gl/gles2_renderer.h"
#include "engine/image.h"
#include "engine/textured_quad.h"

namespace engine {
namespace {

Image solidImage(int width, int height) {
    return Image{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4, 200)};
}

Quad spriteAt(Rect r, TextureSlot slot) {
    return texturedQuad(Affine::identity(), r, slot, {255, 255, 255, 255});
}

Quad solidAt(Rect r) {
    return texturedQuad(Affine::identity(), r, {}, {0, 0, 255, 255});
}

// The 2x set's first page takes a full-screen 2x background with room beside it, so the table still
// draws in one batch; pages after it are the 1x size; back at 1x the large page goes once empty.
TEST(TextureAtlasDensity, TwoXSetGetsALargeFirstPageThenOneXSizedPages) {
    auto offscreen = EglOffscreen::create(128, 64);
    ASSERT_TRUE(offscreen) << "no offscreen GL ES 2 context (Mesa's EGL is needed)";
    auto renderer = std::make_unique<Gles2Renderer>();
    renderer->setImageDensity(2);
    const TextureSlot felt = renderer->createTexture(solidImage(2272, 1280));
    const TextureAtlas::Page* screenPage = renderer->atlas().pageOf(felt.id);
    ASSERT_NE(screenPage, nullptr);
    EXPECT_TRUE(screenPage->packer.has_value()) << "packed, not a texture of its own";
    EXPECT_EQ(screenPage->width, 4096);
    EXPECT_EQ(screenPage->height, 2560);

    std::vector<TextureSlot> panels;
    const TextureAtlas::Page* later = screenPage;
    while (later == screenPage && panels.size() < 10) {
        panels.push_back(renderer->createTexture(solidImage(1800, 1000)));
        later = renderer->atlas().pageOf(panels.back().id);
    }
    ASSERT_NE(later, screenPage);
    EXPECT_GE(panels.size(), 4u) << "three panels fit beside and above the felt";
    EXPECT_EQ(later->width, 2048);
    EXPECT_EQ(later->height, 2048);

    renderer->beginFrame({128, 64}, Affine::identity(), {0, 0, 0, 255});
    renderer->drawQuad(spriteAt({0, 0, 64, 32}, felt));
    renderer->drawQuad(spriteAt({64, 0, 64, 32}, panels.front()));
    renderer->drawQuad(solidAt({0, 32, 128, 32}));
    renderer->endFrame();
    EXPECT_EQ(renderer->lastFrameStats().drawCalls, 1u) << "the felt, a panel and a solid quad in one batch";

    renderer->destroyTexture(felt.id);
    for (const TextureSlot& slot : panels) renderer->destroyTexture(slot.id);
    renderer->setImageDensity(1);
    const TextureSlot small = renderer->createTexture(solidImage(8, 8));
    EXPECT_EQ(renderer->atlas().pageOf(small.id)->width, 2048);
    EXPECT_EQ(renderer->atlas().pageCount(), 1u) << "the empty pages of the 2x set went";
}

// A frame's start makes the page of the set in use, the one the first image then goes to (while the
// first screen's images are still being decoded); a set's change makes its page at the next frame.
TEST(TextureAtlasDensity, AFramesStartMakesTheFirstPageOfTheSetInUse) {
    auto offscreen = EglOffscreen::create(128, 64);
    ASSERT_TRUE(offscreen) << "no offscreen GL ES 2 context (Mesa's EGL is needed)";
    auto renderer = std::make_unique<Gles2Renderer>();
    renderer->setImageDensity(2);
    EXPECT_EQ(renderer->atlas().pageCount(), 0u);
    const auto frame = [&] {
        renderer->beginFrame({128, 64}, Affine::identity(), {0, 0, 0, 255});
        renderer->endFrame();
    };
    frame();
    ASSERT_EQ(renderer->atlas().pageCount(), 1u);
    const TextureSlot felt = renderer->createTexture(solidImage(2272, 1280));
    EXPECT_EQ(renderer->atlas().pageCount(), 1u) << "the first image went to that page";
    EXPECT_EQ(renderer->atlas().pageOf(felt.id)->width, 4096);
    frame();
    EXPECT_EQ(renderer->atlas().pageCount(), 1u) << "no second page while the first has room";

    renderer->destroyTexture(felt.id);
    renderer->setImageDensity(1);
    frame();
    ASSERT_EQ(renderer->atlas().pageCount(), 1u) << "the 2x page went, empty";
    const TextureSlot small = renderer->createTexture(solidImage(8, 8));
    EXPECT_EQ(renderer->atlas().pageOf(small.id)->width, 2048) << "on the 1x set's page, made at the frame";
    EXPECT_EQ(renderer->atlas().pageCount(), 1u);
}

}  // namespace
}  // namespace engine
