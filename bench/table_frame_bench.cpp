// What the table costs per frame on the CPU while six dice fly (each iteration one engine frame:
// actions, timers, the scene walk and the draw submission to the null renderer), and how fast the
// autoplay bot plays whole games with no window and virtual time, reading its own view or also
// building the full dump before every decision.
// Counters: quads and draw calls per frame (means over the timed frames); games and virtual
// seconds per wall second.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/table_bench_session.h"
#include "hosts/headless/autoplay.h"

namespace {

void BM_TableFrameMidThrow(benchmark::State& state) {
    RepeatedThrow table(nullptr, {1136, 640});
    if (!table.startThrow()) {
        state.SkipWithError("the table did not throw");
        return;
    }
    engine::Engine& engine = table.session().engine();
    int flightFrame = 0;
    double quads = 0, drawCalls = 0;  // summed over the timed frames
    for (auto _ : state) {
        if (flightFrame == RepeatedThrow::kFlightFrames) {
            state.PauseTiming();
            bool again = table.finishThrow() && table.startThrow();
            state.ResumeTiming();
            if (!again) {
                state.SkipWithError("the table stopped throwing");
                break;
            }
            flightFrame = 0;
        }
        engine.frame(HeadlessSession::kFrameSeconds);
        ++flightFrame;
        const engine::FrameStats stats = engine.renderer().lastFrameStats();
        quads += stats.quads;
        drawCalls += stats.drawCalls;
    }
    state.counters["quads"] = benchmark::Counter(quads, benchmark::Counter::kAvgIterations);
    state.counters["draw_calls"] = benchmark::Counter(drawCalls, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TableFrameMidThrow)->Unit(benchmark::kMicrosecond);

// Each iteration: `games` whole games by the bot on a fresh store and session (made untimed), from the
// splash, earning nothing (the same games every time). Argument 1: the bot also builds the full
// state dump before every decision, as it did before it read its own view (the dump's cost on top).
// Counters: games and virtual seconds per second of the bot's wall time.
void BM_AutoplayGames(benchmark::State& state) {
    const auto games = static_cast<int>(state.range(0));
    AutoplayChoice choice;
    choice.earn = false;
    choice.verifyView = state.range(1) != 0;
    long played = 0, stuck = 0;
    double botSeconds = 0, virtualSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<BenchStoreFile>("autoplay-bench");
        auto session = std::make_unique<HeadlessSession>(benchHostOptions(store->path()), nullptr);
        state.ResumeTiming();
        const auto summary = runAutoplay(*session, games, choice);
        state.PauseTiming();
        played += summary.value("games", 0);
        stuck += summary.value("stuck", 0);
        botSeconds += summary.value("wall_seconds", 0.0);
        virtualSeconds += summary.value("virtual_seconds", 0.0);
        session.reset();
        store.reset();
        state.ResumeTiming();
    }
    if (stuck > 0) state.SkipWithError("the bot got stuck");
    state.counters["games_per_second"] = botSeconds > 0 ? static_cast<double>(played) / botSeconds : 0.0;
    state.counters["virtual_per_wall"] = botSeconds > 0 ? virtualSeconds / botSeconds : 0.0;
}
BENCHMARK(BM_AutoplayGames)
    ->ArgNames({"games", "dump"})
    ->Args({100, 0})
    ->Args({100, 1})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
