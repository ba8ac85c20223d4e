// The headless host: no window, virtual time at 60 frames a second, scenario scripts, state dumps,
// the autoplay bot and offscreen screenshots.
#pragma once

#include "hosts/headless/options.h"

// Runs what the options ask for; returns the process exit code (0 fine, 1 an expectation failed,
// 2 a malformed script or bad options).
int runHeadless(const HostOptions& options);
