// What each screen costs as a player reaches it, in one run: the game drawn offscreen through GL ES 2
// (EGL pbuffer; llvmpipe here) is walked by taps from the splash through every screen (bench/
// screen_walk.h), three times round the loop, with the 1x set at 1136 x 640 and the 2x set at
// 2400 x 1080 and 2048 x 1536, in the same run three ways: the lossless pack (every image PNG, every
// sound WAV: the pack as the game shipped it before) and the pack, each decoding every image as it
// is first drawn, and the pack with a screen's images decoded ahead by the workers (as the game
// runs). "pack" in the arguments is which of the three.
//
// BM_Screen, one line a screen: the figures when it stands a second after it opened, on its last
// visit: draw calls a frame, the renderer's texture pages (count and MiB: every GL texture the
// atlas holds, packed pages and images of their own), the bytes of the textures in use (what the
// images themselves take), and as the time the median over its visits of its first frame: the tap
// that opens it plus the slowest frame until it stands, each frame up to glFinish. heap_MiB is the
// process's malloc heap in use then, less what it was before the game started: the game's own
// memory, and with llvmpipe the pages too (a software GPU keeps them in that heap).
// BM_Decode, one line a screen: the time to decode, one after another on this thread, every image
// the screen had uploaded when it stood (its own files, read into memory first), and their bytes.
// BM_Walk, one line a size: the peaks over the whole walk (fades included, when two screens live
// at once), and the page count at the table on each time round, which must not grow.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/screen_walk.h"
#include "bench/table_bench_session.h"
#include "engine/gl/egl_offscreen.h"
#include "engine/gl/gles2_renderer.h"
#include "engine/image.h"

namespace {

struct Setting {
    int width, height;
    const char* label;  // with the image set the size asks for
};
constexpr Setting kSettings[] = {
    {1136, 640, "1136x640 1x set"}, {2400, 1080, "2400x1080 2x set"}, {2048, 1536, "2048x1536 2x set"}};

// The screens in the order the walk first reaches them; pushed screens are named with their opener.
const std::vector<std::string> kScreens = {"SplashScreen",
                                           "Main_Scrren",
                                           "Mode_Selection",
                                           "Daily_Coin over Mode_Selection",
                                           "Shop_Screen over Mode_Selection",
                                           "Power_Screen over Mode_Selection",
                                           "Level_Screen",
                                           "Play_Area"};
constexpr int kLoops = 3;

struct PackChoice {
    const char* folder;
    const char* label;
    bool decodeAhead;
};
constexpr PackChoice kPacks[] = {{FARKLE_LOSSLESS_ASSET_DIR, "lossless pack, decoded when drawn", false},
                                 {FARKLE_ASSET_DIR, "pack, decoded when drawn", false},
                                 {FARKLE_ASSET_DIR, "pack, decoded ahead", true}};

double mib(std::uint64_t bytes) {
    return static_cast<double>(bytes) / (1 << 20);
}

// The malloc heap in use, small blocks and mapped ones.
double heapMiB() {
    const struct mallinfo2 info = mallinfo2();
    return mib(info.uordblks + info.hblkhd);
}

struct Standing {
    double drawCalls = 0, pages = 0, pagesMiB = 0, texturesMiB = 0, heapMiB = 0;
    std::vector<double> firstFrameMs;  // one a visit
    std::vector<std::string> imageFiles;  // what it had uploaded, as assets of the pack
};

struct Walk {
    bool ok = false;
    std::string failedAt;
    std::map<std::string, Standing> screens;
    double peakPagesMiB = 0, peakTexturesMiB = 0, peakPages = 0, peakHeapMiB = 0;
    std::vector<double> tablePages;  // at the table, each time round
};

// One walk per setting and pack, made the first time a benchmark of that pair asks.
const Walk& walkFor(int setting, int pack) {
    static std::map<std::pair<int, int>, Walk> walks;
    if (auto found = walks.find({setting, pack}); found != walks.end()) return found->second;
    Walk& walk = walks[{setting, pack}];
    const Setting& s = kSettings[setting];
    auto offscreen = engine::EglOffscreen::create(s.width, s.height);
    if (!offscreen) {
        walk.failedAt = "no offscreen GL ES 2 context";
        return walk;
    }
    BenchStoreFile store("screens-bench");
    auto renderer = std::make_unique<engine::Gles2Renderer>();
    engine::Gles2Renderer& gl = *renderer;
    const double heapBefore = heapMiB();
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    double visitMs = 0;  // the tap, then the slowest frame since
    double tapMs = 0;
    {
        HostOptions options =
            benchHostOptions(store.path(), {static_cast<float>(s.width), static_cast<float>(s.height)});
        options.assetDir = kPacks[pack].folder;
        HeadlessSession session(options, std::move(renderer));
        engine::Engine& engine = session.engine();
        engine.textures().setDecodeAhead(kPacks[pack].decodeAhead);
        const auto observe = [&](bool tapped) {
            glFinish();
            const auto now = Clock::now();
            const double ms = std::chrono::duration<double, std::milli>(now - last).count();
            last = now;
            if (tapped) {
                tapMs = ms;
                visitMs = 0;
            } else {
                visitMs = std::max(visitMs, ms);
            }
            walk.peakPagesMiB = std::max(walk.peakPagesMiB, mib(gl.lastFrameStats().textureBytes));
            walk.peakPages = std::max(walk.peakPages, static_cast<double>(gl.atlas().pageCount()));
            walk.peakTexturesMiB = std::max(walk.peakTexturesMiB, mib(engine.textures().bytesInUse()));
            walk.peakHeapMiB = std::max(walk.peakHeapMiB, heapMiB() - heapBefore);
        };
        const auto record = [&](const std::string& name) {
            Standing& standing = walk.screens[name];
            standing.drawCalls = gl.lastFrameStats().drawCalls;
            standing.pages = static_cast<double>(gl.atlas().pageCount());
            standing.pagesMiB = mib(gl.lastFrameStats().textureBytes);
            standing.texturesMiB = mib(engine.textures().bytesInUse());
            standing.heapMiB = heapMiB() - heapBefore;
            standing.firstFrameMs.push_back(tapMs + visitMs);
            standing.imageFiles = engine.textures().uploadedAssets();
        };
        ScreenWalk steps(session, observe);
        // The launch is the splash's tap: the session's constructor launches the game.
        tapMs = std::chrono::duration<double, std::milli>(Clock::now() - last).count();
        visitMs = 0;
        session.frame();
        observe(false);
        steps.frames(1.0f);
        record("SplashScreen");
        if (!steps.waitForHome()) {
            walk.failedAt = "home";
            return walk;
        }
        tapMs = 0;  // it opens by itself
        record("Main_Scrren");

        const auto step = [&](const std::string& node, const std::string& screen, const std::string& name) {
            if (!steps.tapTo(node, screen)) {
                walk.failedAt = name;
                return false;
            }
            record(name);
            return true;
        };
        const auto pushed = [&](const std::string& button, const std::string& screen,
                                const std::string& close) {
            return step(button, screen, screen + " over Mode_Selection") &&
                   steps.tapTo(close, "Mode_Selection");
        };
        if (!step("Play_Button", "Mode_Selection", "Mode_Selection")) return walk;
        for (int loop = 0; loop < kLoops; ++loop) {
            const bool ok = pushed("Spin_Button", "Daily_Coin", "Back_Button") &&
                            pushed("Chips_Button", "Shop_Screen", "Close_Button") &&
                            pushed("Power_Button", "Power_Screen", "Close_Button") &&
                            step("Mode_Button[3]", "Level_Screen", "Level_Screen") &&
                            step("Start_Button", "Play_Area", "Play_Area");
            if (!ok) return walk;
            walk.tablePages.push_back(static_cast<double>(gl.atlas().pageCount()));
            if (!steps.tableToModeSelection()) {
                walk.failedAt = "table to mode selection";
                return walk;
            }
            if (!step("Home_Button", "Main_Scrren", "Main_Scrren") ||
                !step("Play_Button", "Mode_Selection", "Mode_Selection"))
                return walk;
        }
    }
    offscreen.reset();
    walk.ok = true;
    return walk;
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::string labelOf(int setting, int pack, const std::string& screen) {
    return std::string(kSettings[setting].label) + ", " + kPacks[pack].label + ": " + screen;
}

// The screen a BM_Screen or BM_Decode line is about (arguments setting, screen, pack), labelled;
// null, with the benchmark skipped, when the walk stopped before it.
const Standing* standingFor(benchmark::State& state) {
    const int setting = static_cast<int>(state.range(0));
    const int pack = static_cast<int>(state.range(2));
    const std::string& screen = kScreens[static_cast<std::size_t>(state.range(1))];
    state.SetLabel(labelOf(setting, pack, screen));
    const Walk& walk = walkFor(setting, pack);
    const auto found = walk.screens.find(screen);
    if (found == walk.screens.end()) {
        state.SkipWithError(("the walk stopped at " + walk.failedAt).c_str());
        return nullptr;
    }
    return &found->second;
}

void BM_Screen(benchmark::State& state) {
    const Standing* found = standingFor(state);
    if (!found) return;
    const Standing& standing = *found;
    for (auto _ : state) state.SetIterationTime(median(standing.firstFrameMs) / 1000);
    state.counters["draw_calls"] = standing.drawCalls;
    state.counters["pages"] = standing.pages;
    state.counters["pages_MiB"] = standing.pagesMiB;
    state.counters["textures_MiB"] = standing.texturesMiB;
    state.counters["heap_MiB"] = standing.heapMiB;
    state.counters["visits"] = static_cast<double>(standing.firstFrameMs.size());
}
BENCHMARK(BM_Screen)
    ->ArgNames({"setting", "screen", "pack"})
    ->ArgsProduct({{0, 1, 2}, benchmark::CreateDenseRange(0, static_cast<int>(kScreens.size()) - 1, 1), {0, 1, 2}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

std::vector<std::uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void BM_Decode(benchmark::State& state) {
    const Standing* found = standingFor(state);
    if (!found) return;
    const int pack = static_cast<int>(state.range(2));
    std::vector<std::vector<std::uint8_t>> files;
    double bytes = 0;
    for (const std::string& asset : found->imageFiles) {
        files.push_back(readBytes(std::string(kPacks[pack].folder) + "/" + asset));
        bytes += static_cast<double>(files.back().size());
    }
    for (auto _ : state) {
        for (const auto& file : files) benchmark::DoNotOptimize(engine::decodeImage(file, "bench"));
    }
    state.counters["images"] = static_cast<double>(files.size());
    state.counters["file_MB"] = bytes / 1e6;
}
BENCHMARK(BM_Decode)
    ->ArgNames({"setting", "screen", "pack"})
    ->ArgsProduct({{0, 1, 2}, benchmark::CreateDenseRange(0, static_cast<int>(kScreens.size()) - 1, 1), {0, 1}})
    ->MinTime(0.3)
    ->Unit(benchmark::kMillisecond);

void BM_Walk(benchmark::State& state) {
    const int setting = static_cast<int>(state.range(0));
    const int pack = static_cast<int>(state.range(1));
    state.SetLabel(labelOf(setting, pack, "walk"));
    const Walk& walk = walkFor(setting, pack);
    if (!walk.ok) {
        state.SkipWithError(("the walk stopped at " + walk.failedAt).c_str());
        return;
    }
    for (auto _ : state) state.SetIterationTime(0);
    state.counters["peak_pages_MiB"] = walk.peakPagesMiB;
    state.counters["peak_pages"] = walk.peakPages;
    state.counters["peak_textures_MiB"] = walk.peakTexturesMiB;
    state.counters["peak_heap_MiB"] = walk.peakHeapMiB;
    for (std::size_t i = 0; i < walk.tablePages.size(); ++i)
        state.counters["table_pages_" + std::to_string(i + 1)] = walk.tablePages[i];
}
BENCHMARK(BM_Walk)->ArgNames({"setting", "pack"})->ArgsProduct({{0, 1, 2}, {0, 1, 2}})->Iterations(1)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
