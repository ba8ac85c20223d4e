// The game as the Android glue drives it, without a VM: the renderer picked from the thread's GL
// context, a new context for the running game, and touches mapped from the surface to the frame.
#include "hosts/android/android_game.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <tuple>

#include "engine/gl/egl_offscreen.h"
#include "engine/image.h"
#include "engine/platform.h"

namespace {

constexpr int kWidth = 568, kHeight = 320;

class AndroidGameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() / ("farkle-android-test-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::unique_ptr<AndroidGame> start() {
        AndroidStart settings{(folder_ / "store.json").string(), FARKLE_ASSET_DIR, kWidth, kHeight};
        AndroidHost host;
        host.platform = std::make_unique<engine::RecordingPlatform>();
        return AndroidGame::start(settings, std::move(host));
    }

    static engine::Image frameOf(AndroidGame& game) {
        engine::Image image;
        EXPECT_TRUE(game.renderer().readPixels(image));
        return image;
    }

    static std::size_t distinctColours(const engine::Image& image) {
        std::set<std::tuple<int, int, int>> colours;
        for (std::size_t i = 0; i + 3 < image.pixels.size(); i += 4)
            colours.insert({image.pixels[i], image.pixels[i + 1], image.pixels[i + 2]});
        return colours.size();
    }

    std::filesystem::path folder_;
};

TEST_F(AndroidGameTest, WithoutAGlContextTheNullRendererDraws) {
    auto game = start();
    ASSERT_TRUE(game);
    EXPECT_EQ(game->state()["renderer"], "null");
    game->drawFrame(0.1f);
    EXPECT_EQ(game->state()["frames"], 1);
}

TEST_F(AndroidGameTest, AGlContextGivesGles2AndANewContextKeepsThePicture) {
    auto context = engine::EglOffscreen::create(kWidth, kHeight);
    ASSERT_TRUE(context);
    auto game = start();
    ASSERT_TRUE(game);
    EXPECT_EQ(game->state()["renderer"], "gles2");
    for (int i = 0; i < 10; ++i) game->drawFrame(1.0f / 60);
    game->drawFrame(0);  // a step of no time: the same picture can be drawn again
    const engine::Image before = frameOf(*game);
    ASSERT_GT(distinctColours(before), 20u) << "the first scene shows its art";

    // The host's context is gone and a new one is current: every texture must come back.
    context.reset();
    context = engine::EglOffscreen::create(kWidth, kHeight);
    ASSERT_TRUE(context);
    game->surfaceCreated(kWidth, kHeight);
    game->drawFrame(0);
    const engine::Image after = frameOf(*game);
    EXPECT_EQ(after.width, before.width);
    EXPECT_TRUE(after.pixels == before.pixels) << "the same frame after the context came back";
    EXPECT_EQ(game->state()["frames"], 12);
}

TEST_F(AndroidGameTest, AnUnusableSurfaceDoesNotStart) {
    AndroidStart settings{(folder_ / "store.json").string(), FARKLE_ASSET_DIR, 0, 640};
    AndroidHost host;
    host.platform = std::make_unique<engine::RecordingPlatform>();
    EXPECT_FALSE(AndroidGame::start(settings, std::move(host)));
}

TEST(SurfaceToFramePixels, MapsThroughTheCentredFit) {
    struct Case {
        engine::Size frame, surface;
        engine::Vec2 point, expected;
    };
    const Case cases[] = {
        {{1136, 640}, {1136, 640}, {100, 200}, {100, 200}},    // the launch surface: unchanged
        {{1136, 640}, {2272, 1280}, {2272, 1280}, {1136, 640}},  // twice as large
        // A portrait surface: the frame fills the width, bars above and below (1080 x 608 at y 656).
        {{1136, 640}, {1080, 1920}, {540, 960}, {568, 320}},
        {{1136, 640}, {1080, 1920}, {0, 656}, {0, 0}},
        // A wider surface: bars left and right (1917 x 1080 at x 241).
        {{1136, 640}, {2400, 1080}, {241, 0}, {0, 0}},
        {{1136, 640}, {2400, 1080}, {2158, 1080}, {1136, 640}},
    };
    for (const Case& c : cases) {
        const engine::Vec2 got = surfaceToFramePixels(c.frame, c.surface, c.point);
        EXPECT_NEAR(got.x, c.expected.x, 1.5f) << c.surface.width << "x" << c.surface.height;
        EXPECT_NEAR(got.y, c.expected.y, 1.5f) << c.surface.width << "x" << c.surface.height;
    }
}

}  // namespace
