// The game's state as the dumps print it, for any host that runs the engine (the headless session,
// the desktop window when it records), and its hash.
//
// The state hash is the 64-bit FNV-1a of the compact JSON text (members sorted by name, numbers in
// their shortest exact form) of what a replay must reach: `scene`, every screen on the director's
// stack under its class name, `time` (virtual seconds), `wall_elapsed_ms` (how far the wall clock
// moved since the session started: frames and clock moves, not the absolute start),
// `random_state` (randomStateDigest of the shared random engine), `globals`, `store` and
// `AdNetwork`. It leaves out what differs between identical runs or between hosts:
// the absolute wall clock, the sounds, host and plug-in calls and printed lines since the last
// dump, the music player, alerts and links. Printed as 16 lower-case hex digits.
#pragma once

#include <cstdint>
#include <random>
#include <string>

#include "engine/json.h"

namespace engine {
class Engine;
}

// The hashed part of the state (the members listed above) into `out`. `wallStartMs` is the wall
// clock's reading when the session started.
void dumpGameState(engine::Engine& engine, std::int64_t wallStartMs, engine::Json& out);
// The hash of a state made by dumpGameState.
std::string stateHash(const engine::Json& gameState);
// Both in one: the hash of the game's state now.
std::string stateHashOf(engine::Engine& engine, std::int64_t wallStartMs);
// Where a random engine stands, the same on every C++ library: the 64-bit FNV-1a (16 hex digits) of
// the next 624 draws of a copy, which fix every draw after them. (The engine's own text form
// differs: libstdc++ writes its position after the 624 words, libc++ rotates the words instead.)
std::string randomStateDigest(const std::mt19937& random);
