// The balance report's plot: one panel a staked mode, the win rate (with its 95 % interval) against
// the stake row, one line a level. Drawn with cairo into a PNG.
#pragma once

#include <string>
#include <vector>

#include "hosts/headless/balance.h"

// False (and one log line) when the file could not be written.
bool writeBalancePlot(const std::vector<BalanceRow>& rows, const std::string& pngPath);
