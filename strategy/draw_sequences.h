// Every way a piece of code that draws uniform integers can run: the code is run once per sequence
// of draws, each draw taking in turn every value of its range, and each run is weighed by the
// chance of its sequence. The code must be deterministic given its draws (the face layouts are).
#pragma once

#include <utility>
#include <vector>

#include "table/face_layouts.h"

namespace strategy {

template <class Result, class Run>
std::vector<std::pair<Result, double>> everyDrawSequence(Run run) {
    struct Draw {
        int value, low, high;
    };
    std::vector<std::pair<Result, double>> results;
    std::vector<Draw> path;  // the draws of the current run; the last one moves on first
    for (;;) {
        std::size_t depth = 0;
        double chance = 1.0;
        const face_layouts::Draw draw = [&](int low, int high) {
            chance /= static_cast<double>(high - low + 1);
            if (depth == path.size()) path.push_back({low, low, high});
            return path[depth++].value;
        };
        results.emplace_back(run(draw), chance);
        path.resize(depth);
        while (!path.empty() && path.back().value == path.back().high) path.pop_back();
        if (path.empty()) return results;
        ++path.back().value;
    }
}

}  // namespace strategy
