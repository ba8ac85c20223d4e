// The balance report: the bot plays a number of games at every staked mode (2 "CLASSIC" and
// 3 "PLAY RISK"), level (1-4) and three stakes of each level (its lowest, middle and highest row),
// and the report gives per row the win rate with its 95 % Wilson interval, the mean and standard
// deviation of Game_Score, and the chips a win returns per chip staked. Beside the heuristic bot it
// sets the optimum: the solver's win chance for the level (strategy/solver.h), the optimal bot's
// measured win rate with its interval (it plays once per level, on the middle stake: the stake does
// not change the table's odds), the chips returned per chip staked under optimal play (the solver's
// chance times the payout) and the heuristic bot's gap to the optimum.
//
// Each row is a session of its own from a prepared store: chips for every stake of the row and
// four powers a game (so "PLAY RISK" always has its powers), the first visit over. The bot earns
// and spends nothing there (--autoplay-earn off): the figures are the table's odds alone.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "hosts/headless/options.h"

struct BalanceRow {
    int mode = 0, level = 0, row = 0, stake = 0;
    int games = 0, wins = 0;
    double winLow = 0, winHigh = 0;  // the 95 % Wilson interval of the win rate
    double meanScore = 0, sdScore = 0;
    double returnPerChip = 0;  // chips won over chips staked
    double payout = 0;         // chips a win pays per chip staked
    double optimalChance = 0;  // the solver's win chance for the level
    int optimalGames = 0, optimalWins = 0;
    double optimalLow = 0, optimalHigh = 0;  // the optimal bot's 95 % Wilson interval
    int stuck = 0;
    std::string stopped;
    double virtualSeconds = 0, wallSeconds = 0;
};

struct Interval {
    double low = 0, high = 0;
};
// The Wilson score interval of `successes` in `trials` at z = 1.96; [0, 1] for no trials.
Interval wilsonInterval(int successes, int trials);

// The rows of the report in order: mode, level, then the row.
std::vector<BalanceRow> playBalance(const HostOptions& options, int gamesPerRow, std::ostream& progress);
void printBalance(const std::vector<BalanceRow>& rows, std::ostream& out);
void writeBalanceCsv(const std::vector<BalanceRow>& rows, std::ostream& out);

// Runs the report the options ask for (--balance, --balance-csv); the process's exit code.
int runBalance(const HostOptions& options);
