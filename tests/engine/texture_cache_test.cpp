#include "engine/texture_cache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>

#include "engine/action.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/label.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "tests/engine/media_fixture.h"

namespace engine::test {
namespace {

using HeadlessTextures = MediaTest;
using PixelTextures = PixelMediaTest;

TEST_F(HeadlessTextures, MeasuresImagesWithoutUploadingThem) {
    writeImage("Play_BG.png", 30, 20);
    const Texture* texture = engine->textures().get("Play_BG.png");
    EXPECT_EQ(texture->size, Size(30, 20));
    EXPECT_FALSE(texture->placeholder);
    EXPECT_EQ(texture->slot.id, kNoTexture);
    EXPECT_EQ(renderer->uploads, 0);
    EXPECT_EQ(engine->textures().bytesInUse(), 0u);
    EXPECT_EQ(engine->textures().get("Play_BG.png"), texture) << "loaded once";
}

TEST_F(HeadlessTextures, MissingImageIsAPlaceholderLoggedOnce) {
    const Texture* texture = engine->textures().get("Nowhere.png");
    engine->textures().get("Nowhere.png");
    engine->textures().get("Nowhere.png");
    EXPECT_TRUE(texture->placeholder);
    EXPECT_EQ(texture->size, Size(64, 64));
    EXPECT_EQ(texture->name, "Nowhere.png");
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_EQ(logLines[0], "missing image 'Nowhere.png': showing a placeholder");
}

TEST_F(PixelTextures, MissingOrCorruptImagesUploadAVisibleMagentaSquare) {
    std::ofstream(assetPath("Broken.png")) << "not a png";
    for (const char* name : {"Nowhere.png", "Broken.png"}) {
        logLines.clear();
        const Texture* texture = drawn(name);
        drawn(name);
        EXPECT_TRUE(texture->placeholder) << name;
        EXPECT_EQ(texture->size, Size(64, 64));
        ASSERT_NE(texture->slot.id, kNoTexture);
        const Image& uploaded = renderer->live.at(texture->slot.id);
        EXPECT_EQ(uploaded.width, 64);
        EXPECT_EQ((std::vector<std::uint8_t>(uploaded.pixels.begin(), uploaded.pixels.begin() + 4)),
                  (std::vector<std::uint8_t>{255, 0, 255, 255}));
        EXPECT_EQ(logLines.size(), 1u) << name;
    }
}

TEST_F(PixelTextures, DecodesAndUploadsOnTheFirstDrawingAndCountsBytes) {
    writeImage("Dice_1.png", 8, 4, {10, 20, 30, 255});
    const Texture* texture = engine->textures().get("Dice_1.png");
    EXPECT_EQ(texture->size, Size(8, 4)) << "measured when asked for";
    EXPECT_EQ(renderer->uploads, 0) << "not uploaded before something draws it";
    EXPECT_EQ(engine->textures().bytesInUse(), 0u);
    drawn("Dice_1.png");
    drawn("Dice_1.png");
    EXPECT_EQ(renderer->uploads, 1);
    ASSERT_NE(texture->slot.id, kNoTexture);
    const Image& uploaded = renderer->live.at(texture->slot.id);
    EXPECT_EQ(uploaded.width, 8);
    EXPECT_EQ(uploaded.height, 4);
    EXPECT_EQ(uploaded.pixels[0], 10);
    EXPECT_EQ(engine->textures().bytesInUse(), 8u * 4 * 4);
}

// The pack keeps the game's names and stores a background as JPEG bytes, a button as WebP: the
// cache measures and uploads each by its content, and can say which file it uploaded.
TEST_F(PixelTextures, AJpegOrWebpUnderAPngNameIsMeasuredAndUploaded) {
    const std::pair<const char*, const char*> stored[] = {{"Play_BG.png", "gradient_16x8.jpg"},
                                                          {"Push_btn.png", "rgba_4x2_lossless.webp"}};
    for (const auto& [name, file] : stored)
        std::filesystem::copy_file(std::string(FARKLE_TEST_DATA_DIR) + "/" + file, assetPath(name));
    const Texture* background = engine->textures().get("Play_BG.png");
    const Texture* button = engine->textures().get("Push_btn.png");
    EXPECT_EQ(background->size, Size(16, 8));
    EXPECT_EQ(button->size, Size(4, 2));
    drawn("Play_BG.png");
    drawn("Push_btn.png");
    EXPECT_FALSE(background->placeholder);
    EXPECT_FALSE(button->placeholder);
    EXPECT_EQ(renderer->live.at(background->slot.id).pixels[3], 255) << "a JPEG is opaque";
    EXPECT_EQ(renderer->live.at(button->slot.id).pixels[7], 128) << "the WebP's alpha";
    auto assets = engine->textures().uploadedAssets();
    std::sort(assets.begin(), assets.end());
    EXPECT_EQ(assets, (std::vector<std::string>{"Play_BG.png", "Push_btn.png"}));
    EXPECT_TRUE(logLines.empty());
}

TEST_F(PixelTextures, ImagesFromMemoryReplaceTheirEarlierTexture) {
    Image small;
    small.width = small.height = 2;
    small.pixels.assign(16, 200);
    const Texture* first = engine->textures().fromImage("label:1", small);
    const TextureId oldId = first->slot.id;

    Image wide;
    wide.width = 6;
    wide.height = 2;
    wide.pixels.assign(48, 100);
    const Texture* second = engine->textures().fromImage("label:1", wide);
    EXPECT_EQ(second, first) << "holders of the pointer see the new image";
    EXPECT_EQ(second->size, Size(6, 2));
    EXPECT_EQ(renderer->destroyed, std::vector<TextureId>{oldId});
    EXPECT_EQ(renderer->live.size(), 1u);
    EXPECT_EQ(engine->textures().count(), 1u);

    engine->textures().release("label:1");
    EXPECT_TRUE(renderer->live.empty());
    EXPECT_EQ(engine->textures().count(), 0u);
}

TEST_F(PixelTextures, ReloadAllUploadsEverythingAgainWithoutLeaking) {
    writeImage("A.png", 4, 4);
    Image memory;
    memory.width = memory.height = 3;
    memory.pixels.assign(36, 7);
    const Texture* file = drawn("A.png");
    const Texture* fromMemory = engine->textures().fromImage("label:9", memory);
    const Texture* missing = drawn("Gone.png");
    const std::uint64_t bytes = engine->textures().bytesInUse();

    // The context is still alive: the old ids are freed first. The label's pixels are uploaded
    // again at once, the files when they are drawn next.
    engine->textures().reloadAll();
    EXPECT_EQ(renderer->destroyed.size(), 3u);
    ASSERT_EQ(renderer->live.size(), 1u);
    EXPECT_EQ(renderer->live.at(fromMemory->slot.id).pixels, memory.pixels);
    EXPECT_EQ(file->slot.id, kNoTexture);
    drawn("A.png");
    drawn("Gone.png");
    EXPECT_EQ(renderer->live.at(file->slot.id).width, 4);
    EXPECT_EQ(renderer->live.at(missing->slot.id).width, 64);
    EXPECT_EQ(engine->textures().bytesInUse(), bytes);

    // After a real loss the old ids died with the context and are not destroyed again.
    renderer->lost = true;
    renderer->destroyed.clear();
    renderer->live.clear();
    engine->textures().reloadAll();
    drawn("A.png");
    drawn("Gone.png");
    EXPECT_TRUE(renderer->destroyed.empty());
    EXPECT_EQ(renderer->live.size(), 3u);
}

TEST_F(HeadlessTextures, SpriteTakesItsImageSizeAndKeepsTheRequestedName) {
    writeImage("Cup.png", 40, 50);
    auto sprite = Sprite::create("Cup.png");
    EXPECT_EQ(sprite->contentSize(), Size(40, 50));
    EXPECT_EQ(sprite->anchorPoint(), Vec2(0.5f, 0.5f));

    sprite->setImage("Missing_Btn.png");
    EXPECT_EQ(sprite->contentSize(), Size(64, 64));
    EXPECT_EQ(sprite->imageName(), "Missing_Btn.png") << "dumps and taps find nodes by this name";
}

TEST_F(PixelTextures, SpriteDrawsOneQuadOverItsContent) {
    writeImage("Cup.png", 40, 50);
    auto sprite = Sprite::create("Cup.png");
    sprite->setColor({255, 128, 0});
    auto ctx = context();
    sprite->draw(ctx, Affine::translation(100, 200), 128);

    ASSERT_EQ(renderer->quads.size(), 1u);
    const Quad& quad = renderer->quads[0];
    EXPECT_EQ(quad.texture, sprite->texture()->slot.id);
    EXPECT_EQ(quad.corner[0], Vec2(100, 200));
    EXPECT_EQ(quad.corner[2], Vec2(140, 250));
    EXPECT_EQ(quad.uv[0], Vec2(0, 1)) << "bottom-left corner shows the image's bottom row";
    EXPECT_EQ(quad.uv[2], Vec2(1, 0));
    EXPECT_EQ(quad.color, (Color4{255, 128, 0, 128}));

    sprite->setFlippedX(true);
    sprite->draw(ctx, Affine::identity(), 255);
    EXPECT_EQ(renderer->quads[1].uv[0], Vec2(1, 1));
    EXPECT_EQ(renderer->quads[1].uv[1], Vec2(0, 1));
}

TEST_F(PixelTextures, SpriteIsPlacedByItsAnchorInTheTree) {
    writeImage("Cup.png", 40, 50);
    auto sprite = Sprite::create("Cup.png");
    sprite->setPosition(100, 100);
    auto ctx = context();
    sprite->visit(ctx, Affine::identity(), 255);
    ASSERT_EQ(renderer->quads.size(), 1u);
    EXPECT_EQ(renderer->quads[0].corner[0], Vec2(80, 75));
    EXPECT_EQ(renderer->quads[0].corner[2], Vec2(120, 125));
}


// ---- the two image sets ----------------------------------------------------------------------------

// The device sizes the game meets and the set each gets, through the geometry the game sets up
// (one side of the 1136 x 640 design fills the screen).
TEST(ImageSets, TheSetFollowsThePixelsPerPoint) {
    struct Case {
        Size pixels;
        int density;
    };
    const Case cases[] = {
        {{1136, 640}, 1},  {{1280, 720}, 1},  {{1420, 800}, 1},  // up to 1.25 pixels a point
        {{2400, 1080}, 2}, {{1920, 1080}, 2}, {{2160, 1080}, 2}, {{2048, 1536}, 2}, {{2560, 1440}, 2},
    };
    for (const Case& c : cases) {
        View view(c.pixels);
        const bool taller = 1136.0f / 640 > c.pixels.width / c.pixels.height;
        view.setDesignResolution({1136, 640}, taller ? ResolutionPolicy::FixedWidth : ResolutionPolicy::FixedHeight);
        EXPECT_EQ(imageDensityFor(view.scaleX()), c.density) << c.pixels.width << "x" << c.pixels.height;
    }
    EXPECT_EQ(imageDensityFor(kHighDensityFromPixelsPerPoint), 1);
    EXPECT_EQ(imageDensityFor(0), 1) << "no view yet";
}

// An engine whose view shows `pixels` with the design fixed in height, as the game sets it up.
class DensityTextures : public MediaTest {
  protected:
    explicit DensityTextures(bool wantsPixels = true) : MediaTest(wantsPixels) {
        std::filesystem::create_directories(assetDir / "2x");
    }
    void showAt(Size pixels) {
        engine->view().setFrameSize(pixels);
        engine->view().setDesignResolution({1136, 640}, ResolutionPolicy::FixedHeight);
    }
};

class HeadlessDensityTextures : public DensityTextures {
  protected:
    HeadlessDensityTextures() : DensityTextures(false) {}
};

TEST_F(DensityTextures, TwoXSpriteMeasuresAndHitTestsAsItsOneXImage) {
    writeImage("Dice.png", 30, 20, {200, 0, 0, 255});
    writeImage("2x/Dice.png", 60, 40, {0, 0, 200, 255});
    const auto placed = [] {
        auto sprite = Sprite::create("Dice.png");
        sprite->setPosition(300, 200);
        sprite->setScale(1.5f);
        return sprite;
    };
    auto at1x = placed();
    const Rect box1x = at1x->boundingBox();
    const Size size1x = at1x->contentSize();
    EXPECT_EQ(engine->textures().density(), 1);

    showAt({2400, 1080});
    engine->textures().followView();
    auto at2x = placed();
    EXPECT_EQ(engine->textures().density(), 2);
    EXPECT_EQ(at2x->contentSize(), size1x);
    EXPECT_EQ(at2x->contentSize(), Size(30, 20));
    EXPECT_EQ(at2x->boundingBox(), box1x);
    EXPECT_EQ(at1x->contentSize(), size1x) << "a sprite made before the switch keeps its size";
    const Texture* texture = at2x->texture();
    EXPECT_EQ(texture->pixels, Size(60, 40));
    EXPECT_EQ(texture->density, 2);

    auto ctx = context();
    at2x->draw(ctx, Affine::identity(), 255);
    const Image& uploaded = renderer->live.at(texture->slot.id);
    EXPECT_EQ(uploaded.width, 60);
    EXPECT_EQ(uploaded.pixels[2], 200) << "the 2x file's pixels";
    EXPECT_EQ(engine->textures().bytesInUse(), 60u * 40 * 4);
    ASSERT_EQ(renderer->quads.size(), 1u);
    EXPECT_EQ(renderer->quads[0].corner[2], Vec2(30, 20)) << "drawn over its size in points";
    EXPECT_TRUE(logLines.empty());
}

TEST_F(DensityTextures, MissingTwoXImageFallsBackToTheOneXOneLoggedOnce) {
    writeImage("Cup.png", 40, 50);
    showAt({2400, 1080});
    for (int frame = 0; frame < 5; ++frame) {
        auto sprite = Sprite::create("Cup.png");
        EXPECT_EQ(sprite->contentSize(), Size(40, 50));
        EXPECT_EQ(sprite->texture()->density, 1);
        EXPECT_FALSE(sprite->texture()->placeholder);
        engine->frame(1.0f / 60);
    }
    engine->textures().reloadAll();  // after a lost context it is uploaded again, from the 1x file
    EXPECT_EQ(renderer->live.at(drawn("Cup.png")->slot.id).width, 40);
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_EQ(logLines[0], "image 'Cup.png' has no 2x version: drawing the 1x one");
}

TEST_F(DensityTextures, CorruptTwoXImageGivesWayToTheOneXOne) {
    writeImage("Cup.png", 40, 50);
    std::ofstream(assetPath("2x/Cup.png")) << "not a png";
    showAt({2400, 1080});
    const Texture* texture = engine->textures().get("Cup.png");
    EXPECT_FALSE(texture->placeholder);
    EXPECT_EQ(texture->size, Size(40, 50)) << "measured from the 1x file";
    drawn("Cup.png");
    EXPECT_EQ(renderer->live.at(texture->slot.id).width, 40);
    EXPECT_EQ(logCount("2x/Cup.png"), 1) << "the corrupt file is named once";
}

// A window resized across the threshold: every file texture is made again from the other set, in
// place (the pointers sprites hold stay valid) and at the same size in points; labels' textures stay.
TEST_F(DensityTextures, ChangingTheViewSwitchesTheSetInPlace) {
    writeImage("Dice.png", 30, 20);
    writeImage("2x/Dice.png", 60, 40);
    const Texture* texture = drawn("Dice.png");
    const TextureId oneX = texture->slot.id;
    Image labelPixels{4, 4, std::vector<std::uint8_t>(64, 255)};
    const Texture* label = engine->textures().fromImage("label:1", labelPixels, 1);
    const TextureId labelId = label->slot.id;

    showAt({2400, 1080});
    engine->frame(1.0f / 60);
    EXPECT_EQ(engine->textures().density(), 2);
    EXPECT_EQ(texture->pixels, Size(60, 40));
    EXPECT_EQ(texture->size, Size(30, 20));
    EXPECT_EQ(renderer->live.count(oneX), 0u) << "the 1x upload is freed";
    EXPECT_EQ(label->slot.id, labelId);

    showAt({1136, 640});
    engine->frame(1.0f / 60);
    EXPECT_EQ(texture->pixels, Size(30, 20));
    drawn("Dice.png");
    EXPECT_EQ(renderer->live.size(), 2u);
}

TEST_F(HeadlessDensityTextures, MeasuringPicksTheSetToo) {
    writeImage("Dice.png", 30, 20);
    writeImage("2x/Dice.png", 60, 40);
    writeImage("Cup.png", 40, 50);
    showAt({2400, 1080});
    EXPECT_EQ(engine->textures().get("Dice.png")->pixels, Size(60, 40));
    EXPECT_EQ(engine->textures().get("Dice.png")->size, Size(30, 20));
    EXPECT_EQ(engine->textures().get("Cup.png")->size, Size(40, 50));
    EXPECT_EQ(renderer->uploads, 0);
    EXPECT_EQ(logCount("has no 2x version"), 1);
}

}  // namespace
}  // namespace engine::test

namespace engine::test {
namespace {

// What a hold keeps and what is let go: unheld file images go, held ones and the labels' own
// textures stay; a frame animation holds the frames it has shown, also when not on show; when the scene
// goes, the engine frees its images at the end of that frame.
TEST_F(PixelTextures, ImagesNoNodeHoldsGoWhenTheirSceneGoes) {
    for (const char* name : {"Held.png", "Loose.png", "Frame_1.png", "Frame_2.png"}) writeImage(name, 4, 4);
    TextureCache& textures = engine->textures();
    auto scene = Scene::create();
    Sprite* sprite = scene->addChild(Sprite::create("Held.png"));
    Sprite* animated = scene->addChild(Sprite::create("Frame_1.png"));
    animated->runAction(act::repeatForever(act::animate({"Frame_1.png", "Frame_2.png"}, 1.0f)));
    engine->director().runWithScene(std::move(scene));
    engine->frame(1 / 60.0f);
    engine->frame(1.0f);  // the animation shows its second frame
    const TextureId looseId = drawn("Loose.png")->slot.id;
    const Image labelPixels{2, 2, std::vector<std::uint8_t>(16, 255)};
    const TextureId labelId = textures.fromImage("label:1", labelPixels)->slot.id;
    EXPECT_EQ(sprite->texture()->holders, 1);

    EXPECT_EQ(textures.releaseUnused(), 1u);
    EXPECT_FALSE(renderer->live.contains(looseId)) << "no hold: freed";
    EXPECT_TRUE(renderer->live.contains(sprite->texture()->slot.id));
    EXPECT_TRUE(renderer->live.contains(labelId)) << "a label's texture goes with its label";
    EXPECT_EQ(animated->texture()->name, "Frame_2.png");
    EXPECT_EQ(textures.get("Frame_1.png")->holders, 1) << "the frame not on show is held by the action";

    const TextureId heldId = sprite->texture()->slot.id;
    sprite->setImage("Loose.png");  // loaded again; the old image loses its hold
    EXPECT_TRUE(renderer->live.contains(heldId)) << "kept until the next release";
    engine->frame(1 / 60.0f);
    EXPECT_TRUE(renderer->live.contains(heldId)) << "a frame without a scene change frees nothing";

    engine->director().replaceScene(Scene::create());
    engine->frame(1 / 60.0f);
    EXPECT_FALSE(renderer->live.contains(heldId));
    EXPECT_EQ(textures.count(), 1u) << "only the label's texture is left";
    EXPECT_TRUE(renderer->live.contains(labelId));
}

// A panel kept at scale 0 until it opens, a faded-out one and an invisible one are not drawn, and
// their images are not even decoded until they show.
TEST_F(PixelTextures, HiddenSubtreesAreNotDrawnAndTheirImagesWaitUntilTheyShow) {
    for (const char* name : {"Shown.png", "Squashed.png", "Faded.png", "Hidden.png"}) writeImage(name, 4, 4);
    auto scene = Scene::create();
    scene->addChild(Sprite::create("Shown.png"));
    const auto panel = [&](const char* image) {
        Node* holder = scene->addChild(std::make_unique<Node>());
        holder->addChild(Sprite::create(image));
        return holder;
    };
    Node* squashed = panel("Squashed.png");
    squashed->setScale(0);
    Node* faded = panel("Faded.png");
    faded->setOpacity(0);
    Node* hidden = panel("Hidden.png");
    hidden->setVisible(false);
    engine->director().runWithScene(std::move(scene));
    engine->frame(1 / 60.0f);
    EXPECT_EQ(renderer->uploads, 1);
    EXPECT_EQ(renderer->quads.size(), 1u);

    const std::vector<std::pair<const char*, std::function<void()>>> shows = {
        {"Squashed.png", [&] { squashed->setScale(1); }},
        {"Faded.png", [&] { faded->setOpacity(1); }},
        {"Hidden.png", [&] { hidden->setVisible(true); }},
    };
    int shown = 1;
    for (const auto& [image, show] : shows) {
        show();
        renderer->quads.clear();
        engine->frame(1 / 60.0f);
        ++shown;
        EXPECT_EQ(renderer->uploads, shown) << image;
        EXPECT_EQ(renderer->quads.size(), static_cast<std::size_t>(shown)) << image;
        EXPECT_TRUE(renderer->live.contains(engine->textures().get(image)->slot.id)) << image;
    }
}

// Over the budget, what the running screen has not drawn goes first (a covered screen's art), never
// what it draws; what went is read again, the same pixels, when its screen shows again.
TEST_F(PixelTextures, OverTheBudgetWhatTheRunningScreenDoesNotDrawGoesFirst) {
    constexpr int kImageBytes = 8 * 8 * 4;
    const auto screen = [&](std::initializer_list<const char*> images) {
        auto scene = Scene::create();
        for (const char* image : images) {
            writeImage(image, 8, 8,
                       {static_cast<std::uint8_t>(image[0]), static_cast<std::uint8_t>(image[1]), 0, 255});
            scene->addChild(Sprite::create(image));
        }
        return scene;
    };
    TextureCache& textures = engine->textures();
    textures.setBudget(3 * kImageBytes);
    engine->director().runWithScene(screen({"A1.png", "A2.png"}));
    engine->frame(1 / 60.0f);
    const Image a1 = renderer->live.at(textures.get("A1.png")->slot.id);

    auto covering = screen({"B1.png", "B2.png"});
    Scene* cover = covering.get();
    engine->director().pushScene(std::move(covering));
    engine->frame(1 / 60.0f);
    EXPECT_EQ(textures.get("A1.png")->slot.id, kNoTexture) << "the covered screen's art went";
    EXPECT_EQ(textures.get("A2.png")->slot.id, kNoTexture);
    EXPECT_EQ(renderer->live.size(), 2u);
    EXPECT_EQ(logCount("textures: let go of 2 images off screen"), 1);

    for (const char* image : {"B3.png", "B4.png"}) {
        writeImage(image, 8, 8);
        cover->addChild(Sprite::create(image));
    }
    engine->frame(1 / 60.0f);
    EXPECT_EQ(renderer->live.size(), 4u) << "over the budget, but all of it on screen";
    EXPECT_EQ(logCount("textures: let go"), 1);

    engine->director().popScene();
    engine->frame(1 / 60.0f);
    EXPECT_EQ(renderer->live.size(), 2u);
    ASSERT_NE(textures.get("A1.png")->slot.id, kNoTexture);
    EXPECT_EQ(renderer->live.at(textures.get("A1.png")->slot.id).pixels, a1.pixels);
    EXPECT_EQ(textures.bytesInUse(), 2u * kImageBytes);
}

// ---- decoding ahead -------------------------------------------------------------------------------

class DecodeAhead : public PixelMediaTest {
  protected:
    // The fixtures under the game's names: a JPEG, a WebP with alpha and a PNG.
    DecodeAhead() {
        for (const auto& [name, file] : kStored)
            std::filesystem::copy_file(std::string(FARKLE_TEST_DATA_DIR) + "/" + file, assetPath(name));
        writeImage("Old_BG.png", 4, 4);
        writeImage("Panel.png", 4, 4);
        std::ofstream(assetPath("Broken.png")) << "not an image";
    }

    // A screen showing the three fixtures, with panels that do not show yet.
    std::unique_ptr<Scene> newScreen() {
        auto scene = Scene::create();
        for (const auto& [name, file] : kStored) scene->addChild(Sprite::create(name));
        scene->addChild(Sprite::create("Panel.png"))->setVisible(false);
        scene->addChild(Sprite::create("Panel.png"))->setScale(0);
        Node* faded = scene->addChild(std::make_unique<Node>());
        faded->setOpacity(0);
        faded->addChild(Sprite::create("Panel.png"));
        return scene;
    }

    void runOldScreen() {
        auto old = Scene::create();
        old->addChild(Sprite::create("Old_BG.png"));
        engine->director().runWithScene(std::move(old));
        engine->frame(1 / 60.0f);
    }

    // What the renderer saw since the start of the last frame.
    std::vector<std::string> lastFrameEvents() const {
        const auto& events = renderer->events;
        const auto start = std::find(events.rbegin(), events.rend(), "frame");
        return {start == events.rend() ? events.begin() : start.base(), events.end()};
    }

    std::vector<std::uint8_t> uploadedPixels(const std::string& name) {
        const Texture* texture = engine->textures().get(name);
        return texture->slot.id == kNoTexture ? std::vector<std::uint8_t>{}
                                               : renderer->live.at(texture->slot.id).pixels;
    }

    static constexpr std::pair<const char*, const char*> kStored[] = {
        {"Play_BG.png", "gradient_16x8.jpg"}, {"Push_btn.png", "rgba_4x2_lossless.webp"}, {"Dice_1.png", "palette_trns.png"}};
};

// A screen that comes in behind a fade has the images it shows decoded while the old one fades out
// (not those of its hidden panels), and uploaded in drawing order before its first frame, with the
// pixels decoding on the spot gives; nothing decoded is kept after that frame.
TEST_F(DecodeAhead, AScreenBehindAFadeIsDecodedAndUploadedDuringItsFirstHalf) {
    runOldScreen();
    TextureCache& textures = engine->textures();
    engine->director().replaceScene(newScreen(), 1.0f);
    engine->frame(1 / 60.0f);
    EXPECT_EQ(textures.decodingAhead(), 3u) << "the three shown, not the panels";
    EXPECT_EQ(renderer->uploads, 1) << "only the old screen's background is uploaded yet";
    while (engine->director().fadeProgress() < 0.25) {
        EXPECT_EQ(renderer->uploads, 1) << "the first quarter leaves the workers time";
        engine->frame(0.1f);
    }
    EXPECT_FALSE(engine->director().drawsRunningScene());
    EXPECT_EQ(renderer->uploads, 4) << "up before the screen is first drawn";
    while (!engine->director().drawsRunningScene()) engine->frame(0.1f);
    EXPECT_EQ(textures.decodingAhead(), 0u);
    EXPECT_EQ(renderer->uploads, 4);
    TextureId previous = kNoTexture;
    for (const auto& [name, file] : kStored) {
        SCOPED_TRACE(name);
        const auto expected = loadImage(assetPath(name));
        ASSERT_TRUE(expected);
        EXPECT_EQ(uploadedPixels(name), expected->pixels);
        EXPECT_GT(textures.get(name)->slot.id, previous) << "uploaded in drawing order";
        previous = textures.get(name)->slot.id;
    }
    EXPECT_EQ(textures.get("Panel.png")->slot.id, kNoTexture);
    EXPECT_TRUE(logLines.empty());
}

// A frame takes up to the bytes it is given, in the order the images were handed over, at least one.
TEST_F(DecodeAhead, UploadingAheadTakesTheImagesInTheirOrderUpToTheBytesOfAFrame) {
    runOldScreen();
    auto scene = newScreen();
    std::vector<const Texture*> images;
    scene->collectImagesToDraw(images);
    ASSERT_EQ(images.size(), 3u) << "the hidden, squashed and transparent panels draw nothing";
    TextureCache& textures = engine->textures();
    textures.decodeAhead(images);
    EXPECT_EQ(textures.uploadAhead(1), 16u * 8 * 4) << "Play_BG.png first";
    EXPECT_NE(images[0]->slot.id, kNoTexture);
    EXPECT_EQ(images[1]->slot.id, kNoTexture);
    EXPECT_EQ(textures.uploadAhead(1 << 20), (4u * 2 + 2u * 1) * 4) << "the other two";
    EXPECT_EQ(textures.uploadAhead(1 << 20), 0u);
    EXPECT_EQ(uploadedPixels("Dice_1.png"), loadImage(assetPath("Dice_1.png"))->pixels);
}

// While the old screen still shows, its art cannot make room: what would take the pages over the
// budget waits for the frame that first draws the new screen, which lets the old art go.
TEST_F(DecodeAhead, UploadingAheadStopsAtTheBudget) {
    runOldScreen();  // Old_BG.png, 4 x 4
    TextureCache& textures = engine->textures();
    textures.setBudget(4 * 4 * 4 + 16 * 8 * 4 + 10);  // the old background and Play_BG.png
    engine->director().replaceScene(newScreen(), 1.0f);
    engine->frame(1 / 60.0f);
    EXPECT_EQ(textures.uploadAhead(1 << 20), 16u * 8 * 4) << "Play_BG.png only";
    EXPECT_EQ(textures.uploadAhead(1 << 20), 0u) << "Push_btn.png would go over";
    EXPECT_EQ(logCount("let go"), 0);
    while (!engine->director().drawsRunningScene()) engine->frame(0.1f);
    EXPECT_EQ(renderer->uploads, 4);
    EXPECT_EQ(uploadedPixels("Push_btn.png"), loadImage(assetPath("Push_btn.png"))->pixels);
    EXPECT_EQ(textures.get("Old_BG.png")->slot.id, kNoTexture) << "let go at the new screen's first frame";
}

// A screen pushed without a fade is drawn in the frame it comes in: its images, decoded by the
// workers, and its label go up at that frame's start, before anything is drawn (an upload between
// two draws makes the GPU finish the first).
TEST_F(DecodeAhead, APushedScreenGoesUpBeforeItsFirstFrameDrawsAnything) {
    runOldScreen();
    auto scene = newScreen();
    scene->addChild(Label::createWithSystemFont("PLAY", "DejaVu Sans", 20));
    engine->director().pushScene(std::move(scene));
    engine->frame(1 / 60.0f);
    const auto frame = lastFrameEvents();
    EXPECT_EQ(std::count(frame.begin(), frame.end(), "upload"), 4) << "three images and the label";
    EXPECT_EQ(std::count(std::find(frame.begin(), frame.end(), "quad"), frame.end(), "upload"), 0);
    EXPECT_EQ(std::count(frame.begin(), frame.end(), "quad"), 4);
    EXPECT_EQ(engine->textures().decodingAhead(), 0u);
    EXPECT_EQ(uploadedPixels("Push_btn.png"), loadImage(assetPath("Push_btn.png"))->pixels);
}

// Behind a fade, the new screen's labels are made with its first uploads ahead, not as it is first
// drawn.
TEST_F(DecodeAhead, AScreenBehindAFadeHasItsLabelsMadeBeforeItShows) {
    runOldScreen();
    auto scene = Scene::create();
    scene->addChild(Label::createWithSystemFont("PLAY", "DejaVu Sans", 20));
    scene->addChild(Label::createWithSystemFont("hidden", "DejaVu Sans", 20))->setVisible(false);
    engine->director().replaceScene(std::move(scene), 1.0f);
    engine->frame(1 / 60.0f);
    EXPECT_EQ(renderer->uploads, 1) << "the old background only";
    while (engine->director().fadeProgress() < 0.25) engine->frame(0.1f);
    EXPECT_EQ(renderer->uploads, 2) << "the shown label, made while the old screen still fades out";
    while (!engine->director().drawsRunningScene()) engine->frame(0.1f);
    const auto frame = lastFrameEvents();
    EXPECT_EQ(std::count(frame.begin(), frame.end(), "upload"), 0);
    EXPECT_EQ(std::count(frame.begin(), frame.end(), "quad"), 2) << "the label, and the fade over it";
    EXPECT_EQ(renderer->uploads, 2);
}

// A pushed screen over the budget lets the covered screen's art go before its first quad. The
// pages are gathered a frame later: the frame that first shows a screen has its uploads to make.
// Popping back is a first frame too.
TEST_F(DecodeAhead, APushedScreenOverTheBudgetMakesRoomFirstAndTheGatheringWaitsAFrame) {
    runOldScreen();  // Old_BG.png, 4 x 4
    TextureCache& textures = engine->textures();
    textures.setBudget((16 * 8 + 4 * 2 + 2 * 1) * 4 + 10);  // the new screen's three images
    engine->director().pushScene(newScreen());
    engine->frame(1 / 60.0f);
    auto frame = lastFrameEvents();
    EXPECT_EQ(std::count(frame.begin(), frame.end(), "upload"), 3);
    EXPECT_EQ(std::count(std::find(frame.begin(), frame.end(), "quad"), frame.end(), "upload"), 0);
    EXPECT_EQ(textures.get("Old_BG.png")->slot.id, kNoTexture);
    EXPECT_EQ(logCount("textures: let go of 1 images off screen"), 1);
    EXPECT_EQ(std::count(frame.begin(), frame.end(), "gather"), 0);
    engine->frame(1 / 60.0f);
    frame = lastFrameEvents();
    EXPECT_EQ(std::count(frame.begin(), frame.end(), "gather"), 1) << "the next frame gathers";

    engine->director().popScene();
    engine->frame(1 / 60.0f);
    frame = lastFrameEvents();
    EXPECT_EQ(std::count(frame.begin(), frame.end(), "gather"), 0) << "the old screen's first frame again";
    EXPECT_EQ(uploadedPixels("Old_BG.png"), loadImage(assetPath("Old_BG.png"))->pixels);
    engine->frame(1 / 60.0f);
    frame = lastFrameEvents();
    EXPECT_EQ(std::count(frame.begin(), frame.end(), "gather"), 1) << "the pushed screen's art went";
}

// What the first frame of the screen did not draw after all (hidden during the fade's first half,
// before its images went up) is dropped, and decoded again when it shows; a corrupt file still logs one line and shows the
// placeholder.
TEST_F(DecodeAhead, WhatTheFirstFrameDidNotDrawIsDroppedAndACorruptFileLogsOnce) {
    runOldScreen();
    auto scene = newScreen();
    Sprite* late = scene->addChild(Sprite::create("Play_BG.png"));
    scene->addChild(Sprite::create("Broken.png"));
    Node* dice = scene->children()[2];
    engine->director().replaceScene(std::move(scene), 1.0f);
    engine->frame(1 / 60.0f);
    EXPECT_EQ(engine->textures().decodingAhead(), 3u) << "Play_BG.png is asked for twice; Broken.png is a placeholder";
    dice->setVisible(false);
    engine->frame(0.6f);  // straight past the middle: nothing was uploaded ahead
    ASSERT_TRUE(engine->director().drawsRunningScene());
    EXPECT_EQ(engine->textures().decodingAhead(), 0u) << "the hidden dice's decode is dropped";
    EXPECT_EQ(engine->textures().get("Dice_1.png")->slot.id, kNoTexture);
    EXPECT_EQ(logCount("Broken.png"), 1);
    EXPECT_TRUE(engine->textures().get("Broken.png")->placeholder);
    EXPECT_NE(late->texture()->slot.id, kNoTexture);
    dice->setVisible(true);
    engine->frame(1 / 60.0f);
    EXPECT_EQ(uploadedPixels("Dice_1.png"), loadImage(assetPath("Dice_1.png"))->pixels);
}

TEST_F(DecodeAhead, ReloadingDropsWhatWasDecodedAhead) {
    runOldScreen();
    engine->director().replaceScene(newScreen(), 1.0f);
    engine->frame(1 / 60.0f);
    ASSERT_EQ(engine->textures().decodingAhead(), 3u);
    engine->textures().reloadAll();  // a lost context: the files are read again when drawn
    EXPECT_EQ(engine->textures().decodingAhead(), 0u);
    while (!engine->director().drawsRunningScene()) engine->frame(0.1f);
    EXPECT_EQ(uploadedPixels("Play_BG.png"), loadImage(assetPath("Play_BG.png"))->pixels);
}

// Without pixels (the headless host) nothing is decoded, ahead or otherwise.
TEST_F(HeadlessTextures, ARendererWithoutPixelsDecodesNothingAhead) {
    writeImage("Play_BG.png", 4, 4);
    engine->director().runWithScene(Scene::create());
    engine->frame(1 / 60.0f);
    auto scene = Scene::create();
    scene->addChild(Sprite::create("Play_BG.png"));
    engine->director().replaceScene(std::move(scene), 1.0f);
    engine->frame(1 / 60.0f);
    EXPECT_EQ(engine->textures().decodingAhead(), 0u);
}

}  // namespace
}  // namespace engine::test
