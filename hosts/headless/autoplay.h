// The autoplay bot: starts on the splash and goes through the real screens by taps (play, the chosen
// mode, for the staked modes the chosen level and stake row, start), plays whole games at the table,
// and after each result goes back through the menus, so every game takes its stake anew. At the
// table it plays by a policy (turn_policy.h): by default it keeps every scoring die, banks once the
// round is worth it or few dice are left and uses the powers the table offers while it holds some;
// the optimal policy plays the solver's best choice. It answers every notice and panel.
//
// It earns and spends as a player would (unless told not to): short of chips for its stake it
// presses start anyway, and in the chip shop that opens it watches chip videos, or hour-off videos
// once the period's chances are used, until the stake is covered; when no video pays it plays the
// highest stake it can afford. It takes the free spin whenever one is ready (it looks in on the mode
// screen once the spin timer has run out), and in "PLAY RISK" it buys the one-power pack when it holds
// fewer powers than a game can use and its chips exceed five stakes and the pack's price.
//
// It keeps a ledger of every chip and power it saw change hands (stakes, wins, videos, spins, packs,
// powers spent at the table) and checks the saved balances against it after each of them.
// Before every decision it reads a BotView (bot_view.h), never the full state dump; `verifyView`
// also builds the dump at each decision and counts where the two disagree (tests).
// Returns the summary it prints as one JSON line.
#pragma once

#include "engine/json.h"

class HeadlessSession;

struct AutoplayChoice {
    int mode = 3;             // 1 "PRACTISE", 2 "CLASSIC", 3 "PLAY RISK"
    int level = 1;            // 1-4, for modes 2 and 3
    int row = 1;              // the stake row, 1 to the level's highest (a higher row takes the highest)
    bool earn = true;         // videos, spins and packs as above; off: the menus only, stop when short
    bool verifyView = false;  // compare the bot's view with the full dump before every decision
    bool optimal = false;     // the solver's best play at the table (turn_policy.h), else the heuristic
};

engine::Json runAutoplay(HeadlessSession& session, int games, const AutoplayChoice& choice = {});
