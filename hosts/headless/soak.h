// The soak monkey: a long seeded run of random player and world events over every screen, with the
// game's invariants checked after each one.
//
// Events: taps on every visible named node and every visible image of the running screen (the
// names and images `tap NAME` and `tap IMAGE.png[N]` take), taps anywhere, drags, the back key,
// waits short and long, wall-clock jumps, the network switched off and on, the ad networks made
// unavailable and available, videos that are watched, closed early or fail (the scripted plug-in
// and the host's AppLovin video, their outcomes delivered by the monkey when it has taken them
// over), background and foreground, and restarts on the same store.
//
// Invariants: no balance below 0 (globals and store); at most one modal panel open (at the table
// by its panel flags; on any screen no two dimming layers for longer than a panel takes to close);
// the table's Game_Score is the sum of its Round_Score; each countdown is stopped (duration and end
// 0) or running (both non-zero); the running screen never keeps its touches off for ever (a minute
// of frames without an enabled touch listener or a transition, no video on screen).
//
// Every event goes through the session, so with a recorder attached the run is written as a
// scenario; on a failure the recorder gets a comment saying what broke, and its final state hash
// lets `farkle --headless --script FILE` show that the replay reached the same state.
#pragma once

#include <cstdint>
#include <string>

#include "engine/json.h"

class HeadlessSession;

struct SoakReport {
    engine::Json summary;  // events, counts by kind, screens seen, times, the failure or null
    std::string failure;   // empty when every invariant held
};

SoakReport runSoak(HeadlessSession& session, long long events, std::uint32_t seed);

// The invariants that hold at any moment between events (the timed ones are the soak's own);
// empty when all hold, else what broke.
std::string checkSteadyInvariants(HeadlessSession& session);
