// What dice are worth, with nothing of the table in it: the throw test (does a throw hold anything
// that scores, and which dice glow) and the evaluation of one board row of kept dice. Points come
// from the shared points table S_Temp_Score.
#pragma once

#include <array>
#include <vector>

// Dice of a throw by face: [f - 1] for f = 1-7 (7 = the joker, which scores nothing by itself).
using FaceCounts = std::array<int, 7>;

struct ThrowTest {
    bool hasScore = false;             // false = a Farkle
    std::array<bool, 7> faceScores{};  // [f - 1]: the dice showing f score (and glow)
};

ThrowTest testThrow(const FaceCounts& counts);

// What the table reports when a combination appears (the floating text and its sound).
enum ReportKind {
    kReportNone = 0,
    kReportSingleOne = 1,
    kReportSingleFive = 2,
    kReportThreePairs = 3,
    kReportThreeSame = 4,
    kReportFourSame = 5,
    kReportFiveOrSixSame = 6,
    kReportStraight = 7,
};

struct SlotScore {
    int mark = 0;                // 0 empty, 1 scores, 2 does not score
    int points = 0;              // points credited to this slot
    int marker = -1;             // index into S_Temp_Score of the marker "Line_%d.png", -1 = no marker
    bool markerOverGap = false;  // the marker spans the gap to the next slot (three pairs, straight)
};

// A combination found in the row, in the order the rules look for them. The table reports it when the
// die in `slot` is new; runs are reported at most as often as their face was thrown.
struct RowFinding {
    ReportKind kind = kReportNone;
    int slot = 0;
    int face = 0;
    bool movesText = true;        // the floating text rises from `slot`
    bool limitedByThrow = false;  // a run: only while the face's count of this throw is above 0
};

struct RowScore {
    std::array<SlotScore, 8> slots{};  // [c] for slot c = 1-7
    std::vector<RowFinding> findings;
    int points = 0;
};

// `faces[c]` is the face kept in slot c (1-7), 0 for an empty slot. Kept dice fill the first slots
// sorted by face, so equal faces sit side by side. Three pairs and the straight count only in the
// first row of a turn. Later rules override what earlier ones gave the slots they cover.
RowScore scoreRow(const std::array<int, 8>& faces, bool firstRow);
