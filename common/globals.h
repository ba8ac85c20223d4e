// The shared globals: the state screens hand to each other, spelled as the game names them. Each
// holds its load value at process start; launch then copies the saved balances, switches, counters
// and timers into them. Balances live twice, here (the working value) and in the store (the saved
// value): whoever changes one updates the global first, then writes the key.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/json.h"

// ---- the coming game ---------------------------------------------------------------------------
extern int Which_Mode;  // 1 "PRACTISE", 2 "CLASSIC", 3 "PLAY RISK"
extern int Goal;        // target score
extern int Bet_Price;   // chips staked
extern int Win_Chips;   // chips a win pays
extern int Bet_Level;   // 1-4 on the level screen (the column of Bet_Priz)

// ---- balances and refresh flags ------------------------------------------------------------------
extern int Chips_Total;
extern int Power_Total;
extern bool Chips_Bool;    // a pushed screen changed the chips: the screen below redraws them
extern bool Power_bool;    // a pushed screen changed the powers: the screen below redraws them
extern bool isPoppupOpen;  // a panel is open over the current screen

// ---- switches, counters and timers (milliseconds) ---------------------------------------------------
extern bool isMusicOn;
extern bool isSoundOn;
extern bool isSpinEnable;
extern bool isSpinTimerStart;
extern std::int64_t nextSpinTime;
extern std::int64_t nextSpinSeconds;
extern std::int64_t nextRewardAdTime;
extern std::int64_t nextRewardAdSeconds;
extern int nextSpinSeconds_value;      // hours
extern int nextRewardAdSeconds_value;  // hours
extern int avalableNoOfChanceToViewVideo;
extern int avalableNoOfChanceToViewVideoForSpin;
extern int firstTimeAvalableNoOfChanceToViewVideo;
extern int firstTimeAvalableNoOfChanceToViewVideoForSpin;
extern int earnCoinForVideoShow;

// ---- tables ----------------------------------------------------------------------------------------
extern int free_Chip[10];     // spin-wheel prizes
extern int Bet_Priz[20 * 8];  // stakes: row r (1-18), level l (1-4) at r * 8 + l
extern int Bet_Priz_L[8];     // payout in tenths of the stake, by level 1-4
extern int Goal_L_Prize[8];   // goal score by level 1-4
extern int MAX_Bat[8];        // highest stake row by level 1-4
extern int S_Temp_Score[19];  // points of the scoring combinations
extern int Pos_X[15];         // landing spots 1-12 of thrown dice
extern int Pos_Y[15];

// ---- screen geometry (design points unless said) ----------------------------------------------------
extern engine::Size screenSize;          // the design size, 1136 x 640
extern engine::Size CurscreenSize;       // the window in device pixels
extern engine::Size ViewResolutionSize;  // the visible area
extern float GameLayerPositionX;
extern float GameLayerPositionY;
extern float BackgroundScale;
extern float LongdeviceScaleYDiff;
extern float Check_Pos_Y;

// ---- ad configuration --------------------------------------------------------------------------------
extern std::vector<std::string> rewardAdSequence;
extern std::vector<std::string> intertialAdSequence;
extern std::vector<std::string> bannerAdSequence;
extern int AD_SHOW_COUNTER;

// Puts every global back to its load value (tests play many games in one process).
void resetGlobalsToLoadValues();
// Writes every global under its own name into `out` (an object); tables as arrays, sizes as
// {"width", "height"}.
void dumpGlobals(engine::Json& out);
