// The desktop host: an SDL2 window with a GL ES 2 context, mouse and touch as touches, Escape and
// Backspace as the back key, SDL_mixer for sound; minimising is background, restoring foreground.
#pragma once

#include "hosts/headless/options.h"

// Opens the window and plays until it is closed; returns the process exit code.
int runDesktop(const HostOptions& options);
