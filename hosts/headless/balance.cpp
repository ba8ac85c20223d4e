/*
 * Measures win rates by playing seeded sessions and sets each beside the solver's figure for the
 * same level. playBalance drives the work: for a mode and level it asks the solver, has the
 * optimal bot play one batch, then has the heuristic bot play three rows and copies the level's
 * optimal figures into each. Each batch goes through playGames, which builds a throwaway store,
 * runs the bot in a fresh session and hands back its JSON summary. The finished rows feed the
 * table, the CSV and the plot, and runBalance turns short batches or failed writes into a nonzero
 * exit code.
 */
#include "hosts/headless/balance.h"

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "common/globals.h"
#include "hosts/headless/autoplay.h"
#include "hosts/headless/balance_plot.h"
#include "hosts/headless/session.h"
#include "screens/level_screen.h"
#include "strategy/solver.h"
#include "table/stake.h"

namespace {

// The order here sets the order of the report's rows, and through it the seed each heuristic row
// plays with.
constexpr int kModes[] = {2, 3};

// The level's lowest, middle and highest stake rows.
std::vector<int> rowsOf(int level) {
    // The middle is rounded down: a highest row of 18 gives 1, 9 and 18. A level with fewer than
    // three rows would repeat one, as 2 gives 1, 1 and 2.
    const int highest = MAX_Bat[level];
    return {1, (1 + highest) / 2, highest};
}

// A store as a player has it after the first visit, with the chips for every stake of the row and
// four powers a game.
void writeRowStore(const std::filesystem::path& path, long long chips, long long powers) {
    // The balances go in as quoted strings, like the flags. The stream is a temporary that closes
    // at the end of this statement, so the file is complete before a session opens it.
    std::ofstream(path)
        << "{\"isGameLaunchFirstTime\":\"true\",\"Fist_time_User\":\"true\",\"isMusicOn\":\"true\","
           "\"isSoundOn\":\"true\",\"Power_Total\":\""
        << powers << "\",\"Chips_Total\":\"" << chips
        << "\",\"avalableNoOfChanceToViewVideo\":\"7\","
           "\"avalableNoOfChanceToViewVideoForSpin\":\"7\",\"isSpinEnable\":\"false\"}";
}

// The bot's own summary with the stake it was sent to play, which playRow needs to work out the
// payout.
struct Played {
    engine::Json summary;
    int stake = 0;
};

// Plays one batch in isolation: its own store, its own seed and its own session, so no balance
// carries over from another batch. The caller's options are copied, never changed.
Played playGames(const HostOptions& options, int mode, int level, int row, int games, std::uint32_t seed,
                 bool optimal) {
    Played played;
    played.stake = Level_Screen::stakeAt(row, level);

    // The process id keeps two reports running at once apart, and the seed keeps the batches of
    // one report apart.
    const auto store = std::filesystem::temp_directory_path() /
                       ("farkle-balance-" + std::to_string(getpid()) + "-" + std::to_string(seed) + ".store");
    // One game more than will be played is funded: 50 games at a stake of 100 get 5100 chips and
    // 204 powers. The stake is widened first so that the product cannot overflow an int.
    writeRowStore(store, static_cast<long long>(played.stake) * (games + 1), 4LL * (games + 1));
    HostOptions rowOptions = options;
    rowOptions.storePath = store.string();
    rowOptions.seed = seed;
    // Emptied in the copy, so a journal asked for in the caller's options does not apply to these
    // batches.
    rowOptions.flushJournal.clear();
    {
        // The inner block ends the session before the store is removed, so whatever it still does
        // with the file on closing comes before the clean-up.
        HeadlessSession session(rowOptions, nullptr);
        played.summary = runAutoplay(session, games, AutoplayChoice{mode, level, row, false, false, optimal});
    }
    // With an error code the removals do not throw, so a missing store or .tmp file cannot lose a
    // batch already played.
    std::error_code ignored;
    std::filesystem::remove(store, ignored);
    std::filesystem::remove(store.string() + ".tmp", ignored);
    return played;
}

// Plays the heuristic batch of one row and turns its summary into report figures. The optimal
// fields stay at zero here; playBalance fills them in afterwards.
BalanceRow playRow(const HostOptions& options, int mode, int level, int row, int games, std::uint32_t seed) {
    BalanceRow result;
    result.mode = mode;
    result.level = level;
    result.row = row;
    const Played played = playGames(options, mode, level, row, games, seed, false);
    const engine::Json& summary = played.summary;
    result.stake = played.stake;
    // The cast keeps the fraction that integer division would drop: a win of 250 on a stake of 100
    // pays 2.5.
    result.payout = result.stake > 0 ? static_cast<double>(winFor(result.stake, level)) / result.stake : 0;

    result.games = summary.value("games", 0);
    result.wins = summary.value("wins", 0);
    const auto interval = wilsonInterval(result.wins, result.games);
    result.winLow = interval.low;
    result.winHigh = interval.high;
    result.meanScore = summary.value("mean_Game_Score", 0.0);
    result.sdScore = summary.value("sd_Game_Score", 0.0);
    const double staked = summary.value("chips_staked", 0.0);
    // This is measured over the whole batch, unlike payout, which is what a single win brings. A
    // batch that staked nothing gives 0 instead of a division by zero.
    result.returnPerChip = staked > 0 ? summary.value("chips_won", 0.0) / staked : 0.0;
    result.stuck = summary.value("stuck", 0);
    if (summary["stopped"].is_string()) result.stopped = summary["stopped"].get<std::string>();
    result.virtualSeconds = summary.value("virtual_seconds", 0.0);
    result.wallSeconds = summary.value("wall_seconds", 0.0);
    return result;
}

double winRate(const BalanceRow& r) {
    return r.games > 0 ? static_cast<double>(r.wins) / r.games : 0.0;
}

double optimalRate(const BalanceRow& r) {
    return r.optimalGames > 0 ? static_cast<double>(r.optimalWins) / r.optimalGames : 0.0;
}

}  // namespace

// The centre is pulled from the plain rate towards one half, more strongly the fewer the trials.
// For 50 of 100 it stays at 0.5 with a half width of about 0.096, giving 0.404 to 0.596; for 0 of
// 10 the interval is 0 to about 0.278, where a plain normal interval would have no width at all.
Interval wilsonInterval(int successes, int trials) {
    if (trials <= 0) return {0.0, 1.0};
    constexpr double z = 1.96;
    const double n = trials;
    const double p = successes / n;
    const double denominator = 1 + z * z / n;
    const double centre = (p + z * z / (2 * n)) / denominator;
    const double half = z * std::sqrt(p * (1 - p) / n + z * z / (4 * n * n)) / denominator;
    // At rates of 0 and 1 a bound falls exactly on the edge, and rounding could carry it just
    // past.
    return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

std::vector<BalanceRow> playBalance(const HostOptions& options, int gamesPerRow, std::ostream& progress) {
    std::vector<BalanceRow> rows;
    const std::uint32_t seed = options.seed.value_or(1);
    for (int mode : kModes) {
        for (int level = 1; level <= 4; ++level) {
            const int goal = Goal_L_Prize[level];
            const auto solveStart = std::chrono::steady_clock::now();
            // Powers enter the solved game only in mode 3, so the two modes get separate solutions
            // for the same goal.
            const double chance =
                strategy::solvedGame({goal, 10, mode == 3 ? strategy::kAllPowers : 0u})->winChance();
            const double solveSeconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - solveStart).count();
            const auto levelRows = rowsOf(level);
            // A seed of its own, apart from the heuristic rows' (which count up from `seed`).
            const auto optimalSeed = seed + 1000u + static_cast<std::uint32_t>(mode * 10 + level);
            // Played once, on the middle row, and shared by the level's three rows. With a base
            // seed of 1 these batches use seeds 1022 to 1035, clear of the heuristic rows' 1 to
            // 24.
            const Played optimal =
                playGames(options, mode, level, levelRows[1], gamesPerRow, optimalSeed, true);
            const int optimalGames = optimal.summary.value("games", 0);
            const int optimalWins = optimal.summary.value("wins", 0);
            const auto optimalInterval = wilsonInterval(optimalWins, optimalGames);
            char line[200];
            std::snprintf(line, sizeof line,
                          "balance: mode %d level %d: solved in %.1f s (win chance %.4f); optimal bot %d of %d in "
                          "%.1f s\n",
                          mode, level, solveSeconds, chance, optimalWins, optimalGames,
                          optimal.summary.value("wall_seconds", 0.0));
            progress << line << std::flush;
            for (int row : levelRows) {
                // Taken from the row count before the push, so the first row gets the base seed
                // itself. Adding or reordering rows shifts the seeds of those after them, and with
                // them the games played.
                const auto rowSeed = seed + static_cast<std::uint32_t>(rows.size());
                rows.push_back(playRow(options, mode, level, row, gamesPerRow, rowSeed));
                // This reference holds only until the next push_back, which may move the rows.
                auto& r = rows.back();
                r.optimalChance = chance;
                r.optimalGames = optimalGames;
                r.optimalWins = optimalWins;
                r.optimalLow = optimalInterval.low;
                r.optimalHigh = optimalInterval.high;
                std::snprintf(line, sizeof line, "balance: mode %d level %d row %2d: %d games in %.1f s\n",
                              mode, level, row, r.games, r.wallSeconds);
                progress << line << std::flush;
            }
        }
    }
    return rows;
}

// Chips back under optimal play is the solver's chance times the payout, so 0.4 at 2.5 gives 1.0,
// break-even. The gap sets an exact chance against a sampled rate, so a short batch can make it
// negative.
void printBalance(const std::vector<BalanceRow>& rows, std::ostream& out) {
    out << "| mode | level | row | stake | games | win rate | 95 % interval | mean Game_Score | sd | chips "
           "back per chip staked | optimal win chance | optimal bot | its 95 % interval | chips back per chip "
           "staked, optimal | heuristic gap |\n"
        << "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n";
    for (const auto& r : rows) {
        char line[400];
        std::snprintf(line, sizeof line,
                      "| %d | %d | %d | %d | %d | %.3f | %.3f-%.3f | %.0f | %.0f | %.3f | %.4f | %.3f | %.3f-%.3f | "
                      "%.3f | %.3f |\n",
                      r.mode, r.level, r.row, r.stake, r.games, winRate(r), r.winLow, r.winHigh, r.meanScore,
                      r.sdScore, r.returnPerChip, r.optimalChance, optimalRate(r), r.optimalLow, r.optimalHigh,
                      r.optimalChance * r.payout, r.optimalChance - winRate(r));
        out << line;
        // A stop reason from the bot takes precedence over the plain note that it got stuck.
        if (r.stuck > 0 || !r.stopped.empty()) {
            out << "  (mode " << r.mode << " level " << r.level << " row " << r.row << ": "
                << (r.stopped.empty() ? "the bot got stuck" : r.stopped) << ")\n";
        }
    }
}

// The columns follow the header by position alone, so a new field has to go into the header, the
// format and the arguments at the same place. Unlike the table, it keeps the raw win counts.
void writeBalanceCsv(const std::vector<BalanceRow>& rows, std::ostream& out) {
    out << "mode,level,row,stake,games,wins,win_rate,win_rate_low,win_rate_high,mean_Game_Score,sd_Game_"
           "Score,chips_back_per_chip_staked,optimal_win_chance,optimal_games,optimal_wins,optimal_win_rate,"
           "optimal_win_rate_low,optimal_win_rate_high,optimal_chips_back_per_chip_staked,heuristic_gap\n";
    for (const auto& r : rows) {
        char line[400];
        std::snprintf(line, sizeof line,
                      "%d,%d,%d,%d,%d,%d,%.4f,%.4f,%.4f,%.1f,%.1f,%.4f,%.4f,%d,%d,%.4f,%.4f,%.4f,%.4f,%.4f\n",
                      r.mode, r.level, r.row, r.stake, r.games, r.wins, winRate(r), r.winLow, r.winHigh,
                      r.meanScore, r.sdScore, r.returnPerChip, r.optimalChance, r.optimalGames, r.optimalWins,
                      optimalRate(r), r.optimalLow, r.optimalHigh, r.optimalChance * r.payout,
                      r.optimalChance - winRate(r));
        out << line;
    }
}

// Progress goes to stderr, which leaves stdout with nothing but the table.
int runBalance(const HostOptions& options) {
    const auto rows = playBalance(options, options.balanceGames, std::cerr);
    printBalance(rows, std::cout);
    int failures = 0;
    // A level's short optimal batch counts once for each of its three rows; only whether the total
    // is zero matters in the end.
    for (const auto& r : rows) {
        failures += r.games == options.balanceGames ? 0 : 1;
        failures += r.optimalGames == options.balanceGames ? 0 : 1;
    }
    if (!options.balanceCsv.empty()) {
        std::ofstream csv(options.balanceCsv);
        writeBalanceCsv(rows, csv);
        if (!csv) {
            std::fprintf(stderr, "farkle: cannot write '%s'\n", options.balanceCsv.c_str());
            return 1;
        }
        // The plot lands beside the CSV under the same name: out.csv gives out.png.
        const auto png = std::filesystem::path(options.balanceCsv).replace_extension(".png").string();
        if (!writeBalancePlot(rows, png)) return 1;
    }
    return failures == 0 ? 0 : 1;
}
