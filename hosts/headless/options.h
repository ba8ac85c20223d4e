// The `farkle` program's command line (a stable automation interface; see the README).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/geometry.h"

struct HostOptions {
    std::string storePath;   // empty: the window uses the user's data folder, headless a temporary file
    std::string assetDir;    // empty = "assets" beside the program
    std::optional<std::uint32_t> seed;
    engine::Size size{1136, 640};  // device pixels
    bool headless = false;
    std::string scriptPath;
    int autoplayGames = 0;
    int autoplayMode = 3;   // the mode the bot chooses, 1-3
    int autoplayLevel = 1;  // the level, 1-4 (staked modes)
    int autoplayRow = 1;    // the stake row, 1-18 (capped at the level's highest)
    bool autoplayEarn = true;     // the bot watches videos, spins and buys packs (see autoplay.h)
    bool autoplayVerify = false;  // it checks its view against the full dump at every decision
    bool autoplayOptimal = false;  // --autoplay-policy optimal: the solver's best play (else the heuristic)
    std::string flushJournal;     // a file that records every store flush (kill tests)
    int balanceGames = 0;         // games a row of the balance report (0 = no report)
    std::string balanceCsv;       // the report as CSV, with its plot beside it (FILE.png)
    std::string screenshotPath;
    bool drawEveryFrame = false;  // --screenshot: draw the frames before the captured one too
    double quitAfterSeconds = 0;  // desktop: close after this many seconds of frames (0 = never)
    bool offline = false;         // the host reports no network connection
    std::string configUrl;        // empty = the build setting
    std::string caFile;           // an extra certificate authority for HTTPS (test servers)
    std::string recordPath;       // write the session as a scenario script (see hosts/headless/recorder.h)
    std::optional<std::int64_t> wallClockStartMs;  // where the wall clock starts (ms since 1970)
    std::optional<int> solveGoal;  // --solve GOAL: print the optimal odds and thresholds, then quit
    int solveRounds = 10;
    bool solvePowers = false;     // the four powers of "PLAY RISK", each once a game
    long long soakEvents = 0;     // headless: a soak of this many random events (hosts/headless/soak.h)
    // A script's "#! store-json:" line: the store it starts from (a JSON object of key -> text).
    std::optional<std::string> startStore;
};

// Parses argv; on a bad option prints why (and the usage) to stderr and returns nullopt. A script's
// "#! args:" line is read as if its options came first on the command line (so the command line
// wins), and its "#! store-json:" line becomes `startStore`.
std::optional<HostOptions> parseHostOptions(int argc, char** argv);
// Fills the defaults that depend on the machine: asset folder beside the program and, for the window,
// the store in the user's data folder ($XDG_DATA_HOME/farkle/store.json or
// ~/.local/share/farkle/store.json). A headless run keeps an empty store path: it plays on a fresh
// temporary store, so it neither reads nor changes the player's.
void resolveDefaultPaths(HostOptions& options, const char* argv0);
