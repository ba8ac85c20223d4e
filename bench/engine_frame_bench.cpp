// What one engine frame costs: stepping the actions and timers of a scene of sprites, each running
// a repeat-for-ever sequence (move, scale, turn, back again), and submitting them to the null
// renderer. Counters: quads and draw calls of the frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "engine/action.h"
#include "engine/engine.h"
#include "engine/scene.h"
#include "engine/sprite.h"

namespace {

void engineFrame(benchmark::State& state) {
    engine::Services services;
    services.assetRoot = FARKLE_ASSET_DIR;
    engine::Engine engine(std::move(services));
    auto scene = engine::Scene::create();
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        char image[32];
        std::snprintf(image, sizeof image, "Play_Dice_%d.png", i % 6 + 1);
        auto* sprite = scene->addChild(engine::Sprite::create(image), i % 4);
        sprite->setPosition(static_cast<float>(40 + (i * 37) % 1050),
                            static_cast<float>(40 + (i * 53) % 560));
        // Offset starts so the sprites are not all in the same step of the sequence.
        sprite->runAction(engine::act::sequence(
            engine::act::delay(static_cast<float>(i % 10) * 0.05f),
            engine::act::repeatForever(engine::act::sequence(
                engine::act::moveBy(0.5f, {30, 10}), engine::act::scaleTo(0.3f, 1.2f, 0.9f),
                engine::act::rotateBy(0.4f, 90), engine::act::scaleTo(0.3f, 1),
                engine::act::moveBy(0.5f, {-30, -10})))));
    }
    engine.director().runWithScene(std::move(scene));
    for (int i = 0; i < 120; ++i) engine.frame(1.0f / 60);  // warm-up

    for (auto _ : state) engine.frame(1.0f / 60);

    const engine::FrameStats stats = engine.renderer().lastFrameStats();
    state.counters["quads"] = stats.quads;
    state.counters["drawCalls"] = stats.drawCalls;
    state.SetItemsProcessed(state.iterations() * count);
}

BENCHMARK(engineFrame)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
