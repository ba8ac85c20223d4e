// What every fuzz target shares: the input as text, the engine's output silenced (millions of runs
// would drown the fuzzer's own report), and a check that turns a broken promise into a crash the
// fuzzer records with the input that caused it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/log.h"

namespace fuzz {

inline std::string asText(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// FARKLE_FUZZ_LOG=1 keeps the log lines, for reading what a saved crashing input does.
inline void silenceEngineOutput() {
    if (std::getenv("FARKLE_FUZZ_LOG")) return;
    engine::setLogSink([](std::string_view) {});
    engine::setPrintSink([](std::string_view) {});
}

// Aborts with `what` when a promise of the code under test does not hold.
inline void require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

}  // namespace fuzz
