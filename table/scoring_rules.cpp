/*
 * Judges dice in two ways. testThrow works from counts per face and says which faces of a throw
 * score; scoreRow works from the sorted slots of a row and assigns marks, points and markers.
 * scoreRow applies its rules in turn to one shared RowScore, single dice first and combinations
 * after. A rule that matches wipes the slots it covers before crediting its own points, so the
 * order of the calls decides the result.
 */
#include "table/scoring_rules.h"

#include "common/globals.h"

namespace {

// Indexes of S_Temp_Score.
constexpr int kSingleOne = 1;
constexpr int kSingleFive = 2;
constexpr int kStraight = 16;
constexpr int kThreePairs = 17;
constexpr int kNoScoreMarker = 0;  // "Line_0.png"
// Three of a kind of face f is at f + 3, each further die of the run at f + 9.
constexpr int kTripleBase = 3;
// For faces 1 to 6 the triples take entries 4-9 and the further dice 10-15, right below the
// straight at 16.
constexpr int kExtraDieBase = 9;

// Read access to the kept dice plus the edits the rules share. It holds references, so the faces
// and the RowScore must both outlive it.
class RowRules {
  public:
    RowRules(const std::array<int, 8>& faces, RowScore& out) : faces_(faces), out_(out) {
        for (int c = 1; c <= 7; ++c) kept_ += faces_[c] != 0 ? 1 : 0;
    }

    int kept() const { return kept_; }
    bool occupied(int c) const { return c >= 1 && c <= 7 && faces_[c] != 0; }
    int face(int c) const { return faces_[c]; }

    // Slots c .. c + length - 1 all occupied by one face; returns it, or 0.
    int runFace(int c, int length) const {
        for (int k = 0; k < length; ++k) {
            if (!occupied(c + k) || face(c + k) != face(c)) return 0;
        }
        return face(c);
    }

    // The covered slots score as part of a combination; their own points and markers go.
    void cover(int c, int length) {
        for (int k = 0; k < length; ++k) out_.slots[c + k] = SlotScore{1, 0, -1, false};
    }

    void credit(int c, int scoreIndex, bool overGap = false) {
        out_.slots[c].points = S_Temp_Score[scoreIndex];
        out_.slots[c].marker = scoreIndex;
        out_.slots[c].markerOverGap = overGap;
    }

    // Findings are only appended. cover() does not take back those of the dice it overrides, so a
    // straight still lists its single 1 and single 5 ahead of itself.
    void find(ReportKind kind, int slot, int face, bool movesText, bool limitedByThrow) {
        out_.findings.push_back({kind, slot, face, movesText, limitedByThrow});
    }

  private:
    const std::array<int, 8>& faces_;
    RowScore& out_;
    int kept_ = 0;
};

void scoreSingles(RowRules& rules, RowScore& out) {
    for (int c = 1; c <= 7; ++c) {
        if (!rules.occupied(c)) continue;
        int f = rules.face(c);
        if (f == 1) {
            out.slots[c] = {1, S_Temp_Score[kSingleOne], kSingleOne, false};
            rules.find(kReportSingleOne, c, f, true, false);
        } else if (f == 5) {
            out.slots[c] = {1, S_Temp_Score[kSingleFive], kSingleFive, false};
            rules.find(kReportSingleFive, c, f, true, false);
        } else {
            // Marker 0 is a picture of its own, unlike -1, which shows none.
            out.slots[c] = {2, 0, kNoScoreMarker, false};
        }
    }
}

void scoreThreePairs(RowRules& rules) {
    for (int c = 1; c <= 6; ++c) {
        if (!rules.occupied(c)) return;
    }
    int a = rules.face(1), b = rules.face(3), c = rules.face(5);
    bool pairs = a == rules.face(2) && b == rules.face(4) && c == rules.face(6);
    // The three faces must differ, so 2 2 2 2 3 3 is left to the run rules.
    if (!pairs || a == b || b == c || a == c) return;
    rules.cover(1, 6);
    rules.credit(3, kThreePairs, true);
    rules.find(kReportThreePairs, 3, 0, true, false);
}

// Runs of `length` equal dice: the second die carries the three-of-a-kind points and each die past
// the third carries the value once more, so four of a kind is twice the triple, six four times.
void scoreRuns(RowRules& rules, int length, ReportKind kind, int reportedOffset, bool movesText) {
    // kept() stands for the last occupied slot, which holds only while the dice fill the row from
    // slot 1 without a gap.
    for (int c = 1; c + length - 1 <= rules.kept(); ++c) {
        int f = rules.runFace(c, length);
        if (f == 0) continue;
        // Overlapping windows do not add up. With four 2s, the pass for three credits entry 5 to
        // slot 2, then wipes it and credits slot 3; the pass for four wipes all four slots and
        // leaves entry 5 in slot 2 and entry 11 in slot 4.
        rules.cover(c, length);
        rules.credit(c + 1, f + kTripleBase);
        for (int extra = 3; extra < length; ++extra) rules.credit(c + extra, f + kExtraDieBase);
        rules.find(kind, c + reportedOffset, f, movesText, true);
    }
}

void scoreStraight(RowRules& rules) {
    for (int c = 1; c <= 6; ++c) {
        if (!rules.occupied(c) || rules.face(c) != c) return;
    }
    rules.cover(1, 6);
    rules.credit(3, kStraight, true);
    rules.find(kReportStraight, 3, 0, true, false);
}

}  // namespace

ThrowTest testThrow(const FaceCounts& counts) {
    ThrowTest test;
    int singles = 0, pairs = 0;
    for (int f = 1; f <= 6; ++f) {
        singles += counts[f - 1] == 1 ? 1 : 0;
        pairs += counts[f - 1] == 2 ? 1 : 0;
    }
    // Both shapes need six dice and make every thrown face score, even a lone 2 or a pair of 4s
    // that would count for nothing below.
    if (singles == 6 || pairs == 3) {
        test.hasScore = true;
        for (int f = 1; f <= 6; ++f) test.faceScores[f - 1] = counts[f - 1] > 0;
        return test;
    }
    for (int f = 1; f <= 6; ++f) {
        int n = counts[f - 1];
        bool scores = (n >= 3 && n <= 6) || ((f == 1 || f == 5) && (n == 1 || n == 2));
        test.faceScores[f - 1] = scores;
        test.hasScore = test.hasScore || scores;
    }
    return test;
}

RowScore scoreRow(const std::array<int, 8>& faces, bool firstRow) {
    RowScore out;
    RowRules rules(faces, out);
    scoreSingles(rules, out);
    if (firstRow) scoreThreePairs(rules);
    // The lengths must rise: a pass for three after a longer one would wipe the extra dice already
    // credited.
    if (rules.kept() > 2) scoreRuns(rules, 3, kReportThreeSame, 1, true);
    if (rules.kept() > 3) scoreRuns(rules, 4, kReportFourSame, 3, false);
    if (rules.kept() > 4) scoreRuns(rules, 5, kReportFiveOrSixSame, 4, false);
    if (rules.kept() == 6) scoreRuns(rules, 6, kReportFiveOrSixSame, 5, false);
    if (firstRow) scoreStraight(rules);
    for (int c = 1; c <= 7; ++c) out.points += out.slots[c].points;
    return out;
}
