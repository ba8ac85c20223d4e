// The one random engine of the program: an mt19937 seeded once, on first use, from the system's
// random device, unless a seed was given first (replays and tests).
#pragma once

#include <cstdint>
#include <random>

namespace engine {

std::mt19937& sharedRandom();
void seedSharedRandom(std::uint32_t seed);
// Uniform on the closed range [low, high].
int randomInt(int low, int high);

}  // namespace engine
