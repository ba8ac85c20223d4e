// What the 2x image set costs against the 1x set at phone sizes, in one run: a fresh engine drawing
// offscreen through GL ES 2 (EGL pbuffer; llvmpipe here) launches the game, and each iteration
// times the launch and the table's first frame, up to glFinish: the table built,
// every image decoded and uploaded, every label rasterised and drawn. The 1x set at a 2x size is
// the same pack with its 2x folder left out (a folder of links to the 1x files); the atlas still
// shapes its pages for the 2x set there, as the view asks for it. Counters, after a second of play:
// draw calls a frame, the renderer's texture pages, the bytes of the textures in use, the process's
// resident memory (llvmpipe keeps the pages in it too), and the set the cache chose.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "bench/table_bench_session.h"
#include "engine/engine.h"
#include "engine/gl/egl_offscreen.h"
#include "engine/gl/gles2_renderer.h"
#include "engine/log.h"

namespace {

struct DeviceSize {
    int width, height;
    const char* label;
};
constexpr DeviceSize kSizes[] = {{2400, 1080, "2400x1080"}, {2048, 1536, "2048x1536"}, {1136, 640, "1136x640"}};

// The pack without its 2x folder, made once per run under the temporary folder.
const std::string& oneXOnlyPack() {
    static const std::string folder = [] {
        const auto path = std::filesystem::temp_directory_path() / ("farkle-1x-pack-" + std::to_string(getpid()));
        std::filesystem::create_directories(path);
        for (const auto& entry : std::filesystem::directory_iterator(FARKLE_ASSET_DIR)) {
            if (entry.is_directory()) continue;
            std::error_code ignored;
            std::filesystem::create_symlink(entry.path(), path / entry.path().filename(), ignored);
        }
        return path.string();
    }();
    return folder;
}

double residentMiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

void BM_TableFirstFrame(benchmark::State& state) {
    const bool twoX = state.range(0) != 0;
    const DeviceSize& size = kSizes[static_cast<std::size_t>(state.range(1))];
    state.SetLabel(std::string(size.label) + (twoX ? " 2x set" : " 1x set"));
    // The 1x-only pack logs each image's missing 2x version once; that is the point of it.
    engine::setLogSink([](std::string_view) {});

    double drawCalls = 0, pagesMiB = 0, cacheMiB = 0, rssMiB = 0;
    int density = 0;
    for (auto _ : state) {
        auto offscreen = engine::EglOffscreen::create(size.width, size.height);
        if (!offscreen) {
            state.SkipWithError("no offscreen GL ES 2 context");
            break;
        }
        BenchStoreFile store("density-bench");
        HostOptions options = benchHostOptions(store.path(), {static_cast<float>(size.width),
                                                              static_cast<float>(size.height)});
        if (!twoX) options.assetDir = oneXOnlyPack();
        auto renderer = std::make_unique<engine::Gles2Renderer>();
        engine::Gles2Renderer& gl = *renderer;
        {
            const auto started = std::chrono::steady_clock::now();
            HeadlessSession session(options, std::move(renderer));
            openTable(session);
            glFinish();
            state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
            if (!session.visibleNamed("Cup")) {
                state.SkipWithError("the table did not open");
                break;
            }
            engine::Engine& engine = session.engine();

            session.wait(1.0f);
            glFinish();
            drawCalls = gl.lastFrameStats().drawCalls;
            pagesMiB = static_cast<double>(gl.lastFrameStats().textureBytes) / (1 << 20);
            cacheMiB = static_cast<double>(engine.textures().bytesInUse()) / (1 << 20);
            density = engine.textures().density();
            rssMiB = residentMiB();
        }
        offscreen.reset();
    }
    engine::setLogSink({});
    state.counters["draw_calls"] = drawCalls;
    state.counters["pages_MiB"] = pagesMiB;
    state.counters["textures_MiB"] = cacheMiB;
    state.counters["rss_MiB"] = rssMiB;
    state.counters["set"] = density;
}
BENCHMARK(BM_TableFirstFrame)
    ->ArgNames({"twoX", "size"})
    ->ArgsProduct({{0, 1}, benchmark::CreateDenseRange(0, static_cast<int>(std::size(kSizes)) - 2, 1)})
    ->Args({0, static_cast<int>(std::size(kSizes)) - 1})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
