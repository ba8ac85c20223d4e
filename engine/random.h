// The one random engine of the program: an mt19937 seeded once, on first use, from the system's
// random device, unless a seed was given first (replays and tests).
//
// The draws are written out here rather than taken from std::uniform_int_distribution and
// std::uniform_real_distribution: those are free to differ between C++ libraries (libstdc++ here,
// libc++ on the phone), and a seeded game must deal the same dice everywhere. mt19937 itself is
// fixed by the standard.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

std::mt19937& sharedRandom();
void seedSharedRandom(std::uint32_t seed);
// Uniform on the closed range [low, high], from the shared engine.
int randomInt(int low, int high);

// Uniform on the closed range [low, high] (low <= high) from `engine`: one draw scaled by a 64-bit
// multiply, redrawn only in the rare case that would favour some values (Lemire's method, the one
// libstdc++ uses, so the numbers are the ones earlier builds dealt).
int uniformInt(std::mt19937& engine, int low, int high);
// Uniform on [0, 1) from one draw of `engine`.
float uniformUnit(std::mt19937& engine);

}  // namespace engine
