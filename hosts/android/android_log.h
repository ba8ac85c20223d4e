// Where the engine's log and printed lines go in libfarkle.so: the Android log on a device (a line
// "word: text" under the tag "word", as the start hook's "main: ..." line; others under "farkle"),
// stderr and stdout elsewhere, as in every other host.
#pragma once

void routeEngineOutput();
