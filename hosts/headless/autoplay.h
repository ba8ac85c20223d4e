// The autoplay bot: plays whole games at the table through taps only, reading the screen the way
// the automation interface shows it (node names, the state dump). It keeps every scoring die, banks
// once the round is worth it or few dice are left, uses the powers the table offers while it holds
// some, and answers every notice and panel. Returns the summary it prints as one JSON line.
#pragma once

#include "engine/json.h"

class HeadlessSession;

engine::Json runAutoplay(HeadlessSession& session, int games);
