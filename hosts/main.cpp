// The `farkle` program: the game in a window, or with --headless the automation interface; with
// --solve the optimal odds of a goal for designers.
#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>

#ifdef FARKLE_HAS_DESKTOP
#include "hosts/desktop/desktop_host.h"
#endif
#include "hosts/headless/headless_host.h"
#include "hosts/headless/options.h"
#include "strategy/solution_table.h"
#include "strategy/solver.h"

namespace {

int printSolve(const HostOptions& options) {
    const auto started = std::chrono::steady_clock::now();
    const strategy::Solver solver(std::make_shared<strategy::ThrowModel>(),
                                  {*options.solveGoal, options.solveRounds,
                                   options.solvePowers ? strategy::kAllPowers : 0u});
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    strategy::printSolution(solver, seconds, std::cout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    auto options = parseHostOptions(argc, argv);
    if (!options) return 2;
    if (options->solveGoal) return printSolve(*options);
    resolveDefaultPaths(*options, argv[0]);
    if (options->headless) return runHeadless(*options);
#ifdef FARKLE_HAS_DESKTOP
    return runDesktop(*options);
#else
    // The cross builds have no window host.
    std::fprintf(stderr, "farkle: this build has no window; run it with --headless\n");
    return 2;
#endif
}
