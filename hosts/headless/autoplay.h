// The autoplay bot: starts on the splash and goes through the real screens by taps (play, the chosen
// mode, for the staked modes the chosen level and stake row, start), plays whole games at the table,
// and after each result goes back through the menus, so every game takes its stake anew. At the
// table it keeps every scoring die, banks once the round is worth it or few dice are left, uses the
// powers the table offers while it holds some, and answers every notice and panel. It keeps a ledger
// of the chips staked and won and checks the saved balance against it after every stake and result.
// Returns the summary it prints as one JSON line.
#pragma once

#include "engine/json.h"

class HeadlessSession;

struct AutoplayChoice {
    int mode = 3;   // 1 "PRACTISE", 2 "CLASSIC", 3 "PLAY RISK"
    int level = 1;  // 1-4, for modes 2 and 3
    int row = 1;    // the stake row, 1 to the level's highest (a higher row takes the highest)
};

engine::Json runAutoplay(HeadlessSession& session, int games, const AutoplayChoice& choice = {});
