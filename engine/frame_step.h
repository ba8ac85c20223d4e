// Internal to the engine: numbers the frame steps so that actions and timers started while a frame
// steps wait for the next frame. Without that, work created by a callback would step at once on
// nodes walked later in the same frame and not on those walked earlier.
#pragma once

#include <cstdint>

namespace engine {

// The slack under which summed frame time counts as having reached a delay or an action's end:
// frame times added up in floats land a hair short of the sum they should make.
inline constexpr double kTimeEpsilon = 1e-6;

}  // namespace engine

namespace engine::frame_step {

// The engine brackets the action and timer passes of each frame with these.
void begin();
void end();
// The stamp to give an action or timer created now.
std::uint64_t stampForNewWork();
// True when work with this stamp may step now. Outside a frame's passes (a test stepping nodes by
// hand) everything may.
bool isDue(std::uint64_t stamp);

}  // namespace engine::frame_step
