// The button animations every screen uses, as actions to run on the pressed node.
#pragma once

#include "engine/action.h"

// Press squash: scale to (0.9, 1.0), then (1.0, 0.9), then back to 1.0, each over 0.1 s.
engine::ActionPtr pressSquash();
// Press pulse: scale to 0.9, 1.1, then 1.0, each over 0.1 s.
engine::ActionPtr pressPulse();
