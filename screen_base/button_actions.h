// The button animations every screen uses, as actions to run on the pressed node.
#pragma once

#include "engine/action.h"

// Press squash: scale to (0.9, 1.0), then (1.0, 0.9), then back to 1.0, each over 0.1 s.
engine::ActionPtr pressSquash();
// Press pulse: scale to 0.9, 1.1, then 1.0, each over 0.1 s.
engine::ActionPtr pressPulse();
// Booster pulse, for ever on the power buttons of the menu screens: wait 2 s, then three times
// scale to 0.9 over 0.5 s and back to 1.0 over 0.5 s.
engine::ActionPtr boosterPulse();
