// What a table frame costs through the GL ES 2 renderer while six dice fly, drawn into an offscreen
// framebuffer (EGL pbuffer; llvmpipe on these machines), with the atlas batching on and, as the
// baseline in the same run, off (one draw call per sprite). Each iteration is one engine frame up to
// glFinish, so the rasterising is counted. Counters: draw calls and quads per frame (means over the
// timed frames), the texture memory the renderer holds (its atlas pages) and the bytes of the
// textures the engine has uploaded (TextureCache::bytesInUse).
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <cstddef>
#include <iterator>
#include <memory>
#include <string>

#include "bench/table_bench_session.h"
#include "engine/gl/egl_offscreen.h"
#include "engine/gl/gles2_renderer.h"

namespace {

struct DeviceSize {
    int width, height;
    const char* label;
};
constexpr DeviceSize kSizes[] = {{1136, 640, "1136x640"}, {2048, 1536, "2048x1536"}};

void BM_TableGlFrameMidThrow(benchmark::State& state) {
    const bool batching = state.range(0) != 0;
    const DeviceSize& size = kSizes[static_cast<std::size_t>(state.range(1))];
    state.SetLabel(size.label);

    // The context outlives the session: the renderer's destructor needs it current.
    auto offscreen = engine::EglOffscreen::create(size.width, size.height);
    if (!offscreen) {
        state.SkipWithError("no offscreen GL ES 2 context");
        return;
    }
    auto renderer = std::make_unique<engine::Gles2Renderer>();
    renderer->setBatching(batching);
    engine::Gles2Renderer& gl = *renderer;
    RepeatedThrow table(std::move(renderer),
                        {static_cast<float>(size.width), static_cast<float>(size.height)});
    if (!table.startThrow()) {
        state.SkipWithError("the table did not throw");
        return;
    }
    engine::Engine& engine = table.session().engine();
    glFinish();

    int flightFrame = 0;
    double quads = 0, drawCalls = 0;  // summed over the timed frames
    for (auto _ : state) {
        if (flightFrame == RepeatedThrow::kFlightFrames) {
            state.PauseTiming();
            bool again = table.finishThrow() && table.startThrow();
            glFinish();
            state.ResumeTiming();
            if (!again) {
                state.SkipWithError("the table stopped throwing");
                break;
            }
            flightFrame = 0;
        }
        engine.frame(HeadlessSession::kFrameSeconds);
        glFinish();
        ++flightFrame;
        const engine::FrameStats stats = gl.lastFrameStats();
        quads += stats.quads;
        drawCalls += stats.drawCalls;
    }
    state.counters["draw_calls"] = benchmark::Counter(drawCalls, benchmark::Counter::kAvgIterations);
    state.counters["quads"] = benchmark::Counter(quads, benchmark::Counter::kAvgIterations);
    state.counters["renderer_texture_MiB"] =
        static_cast<double>(gl.lastFrameStats().textureBytes) / (1 << 20);
    state.counters["cache_texture_MiB"] = static_cast<double>(engine.textures().bytesInUse()) / (1 << 20);
}
BENCHMARK(BM_TableGlFrameMidThrow)
    ->ArgNames({"batching", "size"})
    ->ArgsProduct({{1, 0}, benchmark::CreateDenseRange(0, static_cast<int>(std::size(kSizes)) - 1, 1)})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();  // llvmpipe rasterises on threads of its own

}  // namespace

BENCHMARK_MAIN();
