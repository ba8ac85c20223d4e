/*
 * Holds the game's shared state and gives it its starting values. The definitions carry no
 * initialisers: resetGlobalsToLoadValues() assigns them all, first from the initialiser of kLoaded
 * at process start and again when a caller wants the load state back. dumpGlobals() goes the other
 * way and copies each value into a JSON object. A new global therefore needs three entries: a
 * definition, a line in the reset and a line in the dump.
 */
#include "common/globals.h"

#include <algorithm>
#include <iterator>

int Which_Mode;
int Goal;
int Bet_Price;
int Win_Chips;
int Bet_Level;

int Chips_Total;
int Power_Total;
bool Chips_Bool;
bool Power_bool;
bool isPoppupOpen;

bool isMusicOn;
bool isSoundOn;
bool isSpinEnable;
bool isSpinTimerStart;
std::int64_t nextSpinTime;
std::int64_t nextSpinSeconds;
std::int64_t nextRewardAdTime;
std::int64_t nextRewardAdSeconds;
int nextSpinSeconds_value;
int nextRewardAdSeconds_value;
int avalableNoOfChanceToViewVideo;
int avalableNoOfChanceToViewVideoForSpin;
int firstTimeAvalableNoOfChanceToViewVideo;
int firstTimeAvalableNoOfChanceToViewVideoForSpin;
int earnCoinForVideoShow;

int free_Chip[10];
int Bet_Priz[20 * 8];
int Bet_Priz_L[8];
int Goal_L_Prize[8];
int MAX_Bat[8];
int S_Temp_Score[19];
int Pos_X[15];
int Pos_Y[15];

engine::Size screenSize;
engine::Size CurscreenSize;
engine::Size ViewResolutionSize;
float GameLayerPositionX;
float GameLayerPositionY;
float BackgroundScale;
float LongdeviceScaleYDiff;
float Check_Pos_Y;

// Vectors have constructors, and within one file these run in order of definition. They must stay
// above kLoaded, whose initialiser already clears them.
std::vector<std::string> rewardAdSequence;
std::vector<std::string> intertialAdSequence;
std::vector<std::string> bannerAdSequence;
int AD_SHOW_COUNTER;

namespace {

// The braced list at the call gives M, so a list may be shorter than its table: Bet_Priz_L gets
// five values and its cells 5-7 become 0. A list longer than the table does not compile.
template <class T, std::size_t N, std::size_t M>
void fill(T (&target)[N], const T (&values)[M]) {
    static_assert(M <= N);
    // Zeroing comes first so that cells past the list are 0 on a repeated reset too, whatever was
    // in them.
    std::fill(std::begin(target), std::end(target), T{});
    std::copy(std::begin(values), std::end(values), std::begin(target));
}

// Stakes by row 1-18 and level 1-4; every other cell of Bet_Priz is 0.
constexpr int kStakes[18][4] = {
    {10, 25, 40, 50},         {20, 50, 80, 100},        {30, 75, 100, 250},       {40, 100, 250, 500},
    {50, 125, 500, 1000},     {60, 150, 750, 1500},     {70, 200, 1000, 2000},    {80, 300, 1500, 3000},
    {90, 500, 2000, 4000},    {100, 750, 2500, 5000},   {150, 1000, 3000, 6000},  {200, 1500, 3500, 7000},
    {250, 2000, 4000, 8000},  {300, 2500, 4500, 9000},  {350, 3000, 5000, 10000}, {400, 3000, 5000, 10000},
    {450, 3000, 5000, 10000}, {500, 3000, 5000, 10000},
};

// Gives the whole table, zero cells included, as one flat array: Bet_Priz comes out as 160
// numbers, not as rows.
template <class T>
engine::Json tableJson(const T& values) {
    return engine::Json(std::vector<int>(std::begin(values), std::end(values)));
}

engine::Json sizeJson(engine::Size s) {
    return {{"width", s.width}, {"height", s.height}};
}

// Globals are defined without initialisers and take their load values here, during this file's
// dynamic initialisation: one list serves both process start and resetGlobalsToLoadValues().
[[maybe_unused]] const bool kLoaded = (resetGlobalsToLoadValues(), true);

}  // namespace

// Changes memory only. The saved keys keep their values, so globals and store can differ until the
// saved ones are copied in again. The assignments use constants and not each other, so their order
// is free.
void resetGlobalsToLoadValues() {
    Which_Mode = 1;
    Goal = 3000;
    Bet_Price = 100;
    Win_Chips = 200;
    Bet_Level = 0;

    Chips_Total = 0;
    Power_Total = 0;
    Chips_Bool = false;
    Power_bool = false;
    isPoppupOpen = false;

    isMusicOn = true;
    isSoundOn = true;
    isSpinEnable = false;
    isSpinTimerStart = false;
    nextSpinTime = 0;
    nextSpinSeconds = 0;
    nextRewardAdTime = 0;
    nextRewardAdSeconds = 0;
    nextSpinSeconds_value = 1;
    nextRewardAdSeconds_value = 3;
    avalableNoOfChanceToViewVideo = 0;
    avalableNoOfChanceToViewVideoForSpin = 0;
    firstTimeAvalableNoOfChanceToViewVideo = 7;
    firstTimeAvalableNoOfChanceToViewVideoForSpin = 7;
    earnCoinForVideoShow = 100;

    fill(free_Chip, {0, 1, 50, 2, 75, 3, 50, 4, 100, 0});
    std::fill(std::begin(Bet_Priz), std::end(Bet_Priz), 0);
    // kStakes counts from 0 and the table from 1: row 3, level 2 is cell 3 * 8 + 2 = 26 and takes
    // kStakes[2][1] = 75. Rows 0 and 19 and columns 0 and 5-7 keep the 0 written above.
    for (int row = 1; row <= 18; ++row) {
        for (int level = 1; level <= 4; ++level) Bet_Priz[row * 8 + level] = kStakes[row - 1][level - 1];
    }
    fill(Bet_Priz_L, {0, 25, 50, 100, 300});
    fill(Goal_L_Prize, {0, 6000, 8000, 10000, 12000});
    // From row 15 on, levels 2-4 repeat one stake (3000, 5000, 10000), so stopping at row 16 costs
    // them no distinct stake. Level 1 still grows, to 500 at row 18.
    fill(MAX_Bat, {0, 18, 16, 16, 16});
    fill(S_Temp_Score,
         {0, 100, 50, 1000, 1000, 200, 300, 400, 500, 600, 1000, 200, 300, 400, 500, 600, 1500, 750, 0});
    // Pos_X and Pos_Y are read as pairs by index: spot 1 is (517, 280), spot 12 is (805, 387).
    // Change both lists together.
    fill(Pos_X, {0, 517, 605, 456, 323, 420, 517, 703, 568, 634, 672, 725, 805, 0, 0});
    fill(Pos_Y, {0, 280, 280, 377, 485, 470, 490, 283, 385, 465, 390, 504, 387, 0, 0});

    screenSize = {1136, 640};
    CurscreenSize = {0, 0};
    ViewResolutionSize = {1136, 640};
    GameLayerPositionX = 0;
    GameLayerPositionY = 0;
    BackgroundScale = 1.0f;
    LongdeviceScaleYDiff = 0;
    Check_Pos_Y = 0;

    rewardAdSequence.clear();
    intertialAdSequence.clear();
    bannerAdSequence.clear();
    AD_SHOW_COUNTER = 25;
}

// Only the names listed here are set: other keys already in `out` stay, and an older value under
// the same name is replaced.
void dumpGlobals(engine::Json& out) {
    out["Which_Mode"] = Which_Mode;
    out["Goal"] = Goal;
    out["Bet_Price"] = Bet_Price;
    out["Win_Chips"] = Win_Chips;
    out["Bet_Level"] = Bet_Level;

    out["Chips_Total"] = Chips_Total;
    out["Power_Total"] = Power_Total;
    out["Chips_Bool"] = Chips_Bool;
    out["Power_bool"] = Power_bool;
    out["isPoppupOpen"] = isPoppupOpen;

    out["isMusicOn"] = isMusicOn;
    out["isSoundOn"] = isSoundOn;
    out["isSpinEnable"] = isSpinEnable;
    out["isSpinTimerStart"] = isSpinTimerStart;
    out["nextSpinTime"] = nextSpinTime;
    out["nextSpinSeconds"] = nextSpinSeconds;
    out["nextRewardAdTime"] = nextRewardAdTime;
    out["nextRewardAdSeconds"] = nextRewardAdSeconds;
    out["nextSpinSeconds_value"] = nextSpinSeconds_value;
    out["nextRewardAdSeconds_value"] = nextRewardAdSeconds_value;
    out["avalableNoOfChanceToViewVideo"] = avalableNoOfChanceToViewVideo;
    out["avalableNoOfChanceToViewVideoForSpin"] = avalableNoOfChanceToViewVideoForSpin;
    out["firstTimeAvalableNoOfChanceToViewVideo"] = firstTimeAvalableNoOfChanceToViewVideo;
    out["firstTimeAvalableNoOfChanceToViewVideoForSpin"] = firstTimeAvalableNoOfChanceToViewVideoForSpin;
    out["earnCoinForVideoShow"] = earnCoinForVideoShow;

    out["free_Chip"] = tableJson(free_Chip);
    out["Bet_Priz"] = tableJson(Bet_Priz);
    out["Bet_Priz_L"] = tableJson(Bet_Priz_L);
    out["Goal_L_Prize"] = tableJson(Goal_L_Prize);
    out["MAX_Bat"] = tableJson(MAX_Bat);
    out["S_Temp_Score"] = tableJson(S_Temp_Score);
    out["Pos_X"] = tableJson(Pos_X);
    out["Pos_Y"] = tableJson(Pos_Y);

    out["screenSize"] = sizeJson(screenSize);
    out["CurscreenSize"] = sizeJson(CurscreenSize);
    out["ViewResolutionSize"] = sizeJson(ViewResolutionSize);
    out["GameLayerPositionX"] = GameLayerPositionX;
    out["GameLayerPositionY"] = GameLayerPositionY;
    out["BackgroundScale"] = BackgroundScale;
    out["LongdeviceScaleYDiff"] = LongdeviceScaleYDiff;
    out["Check_Pos_Y"] = Check_Pos_Y;

    // Become arrays of strings; after a reset each is an empty array.
    out["rewardAdSequence"] = rewardAdSequence;
    out["intertialAdSequence"] = intertialAdSequence;
    out["bannerAdSequence"] = bannerAdSequence;
    out["AD_SHOW_COUNTER"] = AD_SHOW_COUNTER;
}
