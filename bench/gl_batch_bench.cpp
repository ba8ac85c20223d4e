// What batching buys: a screen of a background and hundreds of sprites (eight images drawn in mixed
// order, turned, scaled and faded) through the GL ES 2 renderer into a 1136 x 640 offscreen
// framebuffer, with quads of one atlas page batched into one draw call, and with one draw call per
// quad. Each iteration is one engine frame up to glFinish, so the time includes the
// rasterising (llvmpipe here). Counters: draw calls and quads of the frame, texture memory.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <memory>
#include <random>
#include <string>

#include "engine/engine.h"
#include "engine/gl/egl_offscreen.h"
#include "engine/gl/gles2_renderer.h"
#include "engine/image.h"
#include "engine/scene.h"
#include "engine/sprite.h"

namespace {

constexpr int kWidth = 1136, kHeight = 640;
constexpr int kSprites = 400;

struct Art {
    const char* name;
    int width, height;
    engine::Color4 color;
};
// Sizes like the table's: dice, chips, board slots, buttons, stars, panels.
constexpr Art kArt[] = {
    {"die.png", 64, 64, {250, 250, 245, 255}},   {"chip.png", 48, 48, {200, 40, 40, 255}},
    {"slot.png", 68, 68, {30, 90, 40, 200}},     {"button.png", 180, 70, {220, 170, 40, 255}},
    {"star.png", 24, 24, {255, 230, 90, 255}},   {"cup.png", 120, 150, {120, 70, 30, 255}},
    {"panel.png", 400, 260, {140, 90, 50, 230}}, {"power.png", 90, 90, {60, 120, 220, 255}},
};

// A disc of the colour with a soft edge, transparent around it: the kind of sprite the game has.
engine::Image disc(const Art& art) {
    engine::Image image{art.width, art.height, {}};
    image.pixels.resize(static_cast<std::size_t>(art.width) * art.height * 4);
    const float cx = art.width / 2.0f, cy = art.height / 2.0f;
    for (int y = 0; y < art.height; ++y) {
        for (int x = 0; x < art.width; ++x) {
            float dx = (x + 0.5f - cx) / cx, dy = (y + 0.5f - cy) / cy;
            float edge = std::clamp((1.0f - std::sqrt(dx * dx + dy * dy)) * 8.0f, 0.0f, 1.0f);
            std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * art.width + x) * 4];
            p[0] = art.color.r;
            p[1] = art.color.g;
            p[2] = art.color.b;
            p[3] = static_cast<std::uint8_t>(art.color.a * edge);
        }
    }
    return image;
}

engine::Image background() {
    engine::Image image{kWidth, kHeight, {}};
    image.pixels.resize(static_cast<std::size_t>(kWidth) * kHeight * 4);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * kWidth + x) * 4];
            p[0] = 20;
            p[1] = static_cast<std::uint8_t>(90 + (x + y) % 40);
            p[2] = 40;
            p[3] = 255;
        }
    }
    return image;
}

class ArtFolder {
  public:
    ArtFolder()
        : path_(std::filesystem::temp_directory_path() / ("farkle-gl-bench-" + std::to_string(getpid()))) {
        std::filesystem::create_directories(path_);
        for (const Art& art : kArt) engine::savePng((path_ / art.name).string(), disc(art));
        engine::savePng((path_ / "background.png").string(), background());
    }
    ~ArtFolder() { std::filesystem::remove_all(path_); }
    std::string path() const { return path_.string(); }

  private:
    std::filesystem::path path_;
};

// A background and `count` sprites at random places, in mixed order; `smallOnly` keeps to the
// 24-point stars so that filling pixels costs little and the cost of each draw call shows.
std::unique_ptr<engine::Scene> scatteredScene(int count, bool smallOnly) {
    auto scene = engine::Scene::create();
    auto* bg = scene->addChild(engine::Sprite::create("background.png"));
    bg->setPosition(kWidth / 2.0f, kHeight / 2.0f);
    std::mt19937 random(2024);
    std::uniform_real_distribution<float> x(0, kWidth), y(0, kHeight), turn(-30, 30), scale(0.6f, 1.3f);
    std::uniform_int_distribution<int> art(0, static_cast<int>(std::size(kArt)) - 1), opacity(120, 255);
    for (int i = 0; i < count; ++i) {
        auto* sprite =
            scene->addChild(engine::Sprite::create(smallOnly ? "star.png" : kArt[art(random)].name));
        sprite->setPosition(x(random), y(random));
        sprite->setRotation(turn(random));
        sprite->setScale(scale(random));
        sprite->setOpacity(static_cast<std::uint8_t>(opacity(random)));
    }
    return scene;
}

void runFrames(benchmark::State& state, int sprites, bool smallOnly) {
    const bool batching = state.range(0) != 0;
    ArtFolder art;
    auto offscreen = engine::EglOffscreen::create(kWidth, kHeight);
    if (!offscreen) {
        state.SkipWithError("no offscreen GL ES 2 context");
        return;
    }
    auto renderer = std::make_unique<engine::Gles2Renderer>();
    renderer->setBatching(batching);
    engine::Gles2Renderer& gl = *renderer;

    engine::Services services;
    services.assetRoot = art.path();
    services.framePixels = {kWidth, kHeight};
    services.renderer = std::move(renderer);
    {
        engine::Engine engine(std::move(services));
        engine.director().runWithScene(scatteredScene(sprites, smallOnly));
        engine.frame(1 / 60.0f);  // uploads every texture
        glFinish();
        for (auto _ : state) {
            engine.frame(1 / 60.0f);
            glFinish();
        }
        const engine::FrameStats stats = gl.lastFrameStats();
        state.counters["draw_calls"] = stats.drawCalls;
        state.counters["quads"] = stats.quads;
        state.counters["texture_MiB"] = static_cast<double>(stats.textureBytes) / (1 << 20);
    }
}

// The table at its busiest: large and small sprites overlapping.
void BM_BusyScreenFrame(benchmark::State& state) {
    runFrames(state, kSprites, false);
}
// Many small sprites: what each draw call costs.
void BM_ManySmallSpritesFrame(benchmark::State& state) {
    runFrames(state, 1000, true);
}

BENCHMARK(BM_BusyScreenFrame)->ArgName("batching")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ManySmallSpritesFrame)->ArgName("batching")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
