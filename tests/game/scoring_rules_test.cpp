// The scoring rules on their own: the throw test and the evaluation of one sorted board row.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "common/globals.h"
#include "table/scoring_rules.h"

namespace {

// Builds the board row as scoreRow takes it: sorted by face, from slot 1 on, with 0 for an empty
// slot. Faces 5, 1 become 0, 1, 5, 0, 0, 0, 0, 0. Slot 0 stays unused, so at most seven faces fit.
std::array<int, 8> row(std::vector<int> faces) {
    std::sort(faces.begin(), faces.end());
    std::array<int, 8> slots{};
    for (std::size_t i = 0; i < faces.size(); ++i) slots[i + 1] = faces[i];
    return slots;
}

// Face f is counted at index f - 1, so the joker, face 7, lands at index 6. A face of 0 would wrap
// to a huge index.
FaceCounts counts(const std::vector<int>& faces) {
    FaceCounts c{};
    for (int f : faces) ++c[static_cast<std::size_t>(f - 1)];
    return c;
}

// The kept faces may stand in any order, as row() sorts them. The flag firstRow decides whether a
// straight or three pairs can count.
struct RowCase {
    std::vector<int> kept;
    bool firstRow;
    int points;
};

class RowPoints : public ::testing::TestWithParam<RowCase> {};

TEST_P(RowPoints, ScoresTheKeptDice) {
    const auto& c = GetParam();
    EXPECT_EQ(scoreRow(row(c.kept), c.firstRow).points, c.points);
}

// The sums can be checked by hand: 5, 1, 1, 1, 1 is twice the triple's 1000 plus 50, so 2050, and
// 3, 3, 3, 5, 1 is 300 + 50 + 100 = 450. A straight outside the first row falls back to its single
// 1 and 5, which make 150.
INSTANTIATE_TEST_SUITE_P(
    Combinations, RowPoints,
    ::testing::Values(
        RowCase{{1}, true, 100}, RowCase{{5}, true, 50}, RowCase{{2}, true, 0}, RowCase{{3, 4, 6}, false, 0},
        // The board sorts 2, 2, 5, 2 into 2, 2, 2, 5.
        RowCase{{2, 2, 5, 2}, true, 250}, RowCase{{2, 2, 5}, true, 50},
        // Three pairs count only in the first row; four equal faces and a pair are no three pairs.
        RowCase{{3, 4, 3, 4, 6, 6}, true, 750}, RowCase{{1, 1, 5, 5, 6, 6}, true, 750},
        RowCase{{3, 3, 4, 4, 6, 6}, false, 0}, RowCase{{2, 2, 2, 2, 5, 5}, true, 500},
        RowCase{{1, 1, 1, 1, 5, 5}, true, 2100},
        // The straight only from the first throw of a turn.
        RowCase{{6, 5, 4, 3, 2, 1}, true, 1500}, RowCase{{1, 2, 3, 4, 5, 6}, false, 150},
        // Runs: four equal dice are twice the triple, five three times, six four times.
        RowCase{{1, 1, 1}, false, 1000}, RowCase{{2, 2, 2}, false, 200}, RowCase{{6, 6, 6}, false, 600},
        RowCase{{2, 2, 2, 2}, false, 400}, RowCase{{5, 1, 1, 1, 1}, false, 2050},
        RowCase{{1, 1, 1, 1, 1}, false, 3000}, RowCase{{5, 5, 5, 5, 5}, false, 1500},
        RowCase{{1, 1, 1, 1, 1, 1}, true, 4000}, RowCase{{6, 6, 6, 6, 6, 6}, true, 2400},
        RowCase{{4, 4, 4, 4, 4, 4}, true, 1600},
        // Two triples of one throw.
        RowCase{{2, 2, 2, 6, 6, 6}, true, 800}, RowCase{{1, 1, 1, 5, 5, 5}, true, 1500},
        RowCase{{3, 3, 3, 5, 1}, false, 450}));

TEST(RowScore, NonScoringDiceAreMarkedAndGetTheNoScoreMarker) {
    const auto score = scoreRow(row({2, 2, 5}), true);
    // A mark of 2 means a die that does not score, 1 one that does, and 0 an empty slot. The row
    // is already sorted, so the five sits in slot 3.
    EXPECT_EQ(score.slots[1].mark, 2);
    EXPECT_EQ(score.slots[2].mark, 2);
    EXPECT_EQ(score.slots[3].mark, 1);
    EXPECT_EQ(score.slots[1].marker, 0);
    EXPECT_EQ(score.slots[3].marker, 2);
    EXPECT_EQ(score.slots[3].points, 50);
    EXPECT_EQ(score.slots[4].mark, 0) << "an empty slot stays empty";
}

// All 400 points of the triple sit on slot 2, and its neighbours keep 0 points and marker -1.
// Adding up the slots therefore counts the triple once.
TEST(RowScore, ATripleCreditsItsMiddleDieAndClearsTheOthersMarkers) {
    const auto score = scoreRow(row({4, 4, 4, 5}), false);
    EXPECT_EQ(score.slots[2].points, 400);
    EXPECT_EQ(score.slots[2].marker, 7) << "Line_7.png: three 4s";
    for (int c : {1, 3}) {
        EXPECT_EQ(score.slots[c].mark, 1);
        EXPECT_EQ(score.slots[c].points, 0);
        EXPECT_EQ(score.slots[c].marker, -1);
    }
    // Calling back() on an empty list is undefined, so the test has to stop here if nothing was
    // found.
    ASSERT_FALSE(score.findings.empty());
    const auto& run = score.findings.back();
    EXPECT_EQ(run.kind, kReportThreeSame);
    EXPECT_EQ(run.slot, 2);
    EXPECT_EQ(run.face, 4);
    EXPECT_TRUE(run.limitedByThrow);
}

TEST(RowScore, RunsOfFourAndMoreCreditTheDicePastTheThird) {
    const auto four = scoreRow(row({3, 3, 3, 3}), false);
    EXPECT_EQ(four.slots[2].marker, 6);
    EXPECT_EQ(four.slots[4].marker, 12) << "Line_12.png: a further 3";
    EXPECT_EQ(four.slots[3].marker, -1) << "no stale triple marker on the third die";
    EXPECT_EQ(four.findings.back().kind, kReportFourSame);
    EXPECT_EQ(four.findings.back().slot, 4);
    EXPECT_FALSE(four.findings.back().movesText);

    const auto six = scoreRow(row({2, 2, 2, 2, 2, 2}), true);
    EXPECT_EQ(six.findings.back().kind, kReportFiveOrSixSame);
    EXPECT_EQ(six.findings.back().slot, 6);
    // Each die past the third adds the triple's value again: 200 for the triple and 3 times 200
    // make the 800 of six 2s.
    for (int c : {4, 5, 6}) EXPECT_EQ(six.slots[c].points, 200);
}

TEST(RowScore, StraightAndThreePairsCarryOneMarkerOverTheMiddleGap) {
    const auto straight = scoreRow(row({1, 2, 3, 4, 5, 6}), true);
    // The single marker belongs to slot 3 and markerOverGap tells that it is drawn between the
    // dice; the other five slots must show none.
    EXPECT_EQ(straight.slots[3].marker, 16);
    EXPECT_TRUE(straight.slots[3].markerOverGap);
    EXPECT_EQ(straight.findings.back().kind, kReportStraight);
    for (int c : {1, 2, 4, 5, 6}) EXPECT_EQ(straight.slots[c].marker, -1);

    const auto pairs = scoreRow(row({2, 2, 4, 4, 6, 6}), true);
    EXPECT_EQ(pairs.slots[3].marker, 17);
    EXPECT_TRUE(pairs.slots[3].markerOverGap);
    EXPECT_EQ(pairs.findings.back().kind, kReportThreePairs);
}

TEST(RowScore, FollowsThePointsTable) {
    // The points table is global and shared with the other tests, so its entry is put back at the
    // end. EXPECT_EQ goes on after a mismatch; an ASSERT would return before the entry is
    // restored.
    const int saved = S_Temp_Score[5];
    S_Temp_Score[5] = 250;
    EXPECT_EQ(scoreRow(row({2, 2, 2}), false).points, 250);
    S_Temp_Score[5] = saved;
}

struct ThrowCase {
    std::vector<int> faces;
    bool scores;
    std::vector<int> glowingFaces;
};

class ThrowTestCases : public ::testing::TestWithParam<ThrowCase> {};

TEST_P(ThrowTestCases, FindsTheScoringDice) {
    const auto& c = GetParam();
    const auto test = testThrow(counts(c.faces));
    EXPECT_EQ(test.hasScore, c.scores);
    // The loop runs to 7 so that the joker's entry is checked too: no case lists it as glowing.
    for (int f = 1; f <= 7; ++f) {
        const bool glows = std::find(c.glowingFaces.begin(), c.glowingFaces.end(), f) != c.glowingFaces.end();
        EXPECT_EQ(test.faceScores[static_cast<std::size_t>(f - 1)], glows) << "face " << f;
    }
}

// Every die of a straight or of three pairs glows, but in 4, 4, 4, 4, 2, 2 only the 4 does, as
// four equal faces and a pair are no three pairs.
INSTANTIATE_TEST_SUITE_P(
    Throws, ThrowTestCases,
    ::testing::Values(ThrowCase{{2, 3, 4, 6, 6, 3}, false, {}}, ThrowCase{{2, 3}, false, {}},
                      ThrowCase{{4}, false, {}}, ThrowCase{{1}, true, {1}}, ThrowCase{{5, 5}, true, {5}},
                      ThrowCase{{3, 4, 5, 6, 2, 1}, true, {1, 2, 3, 4, 5, 6}},
                      ThrowCase{{2, 2, 3, 3, 4, 4}, true, {2, 3, 4}},
                      ThrowCase{{2, 2, 2, 3, 4, 6}, true, {2}}, ThrowCase{{6, 6, 6, 6, 6, 6}, true, {6}},
                      ThrowCase{{1, 1, 5, 3, 3, 3}, true, {1, 3, 5}},
                      ThrowCase{{4, 4, 4, 4, 2, 2}, true, {4}},
                      // The joker scores nothing until it takes a face.
                      ThrowCase{{2, 3, 4, 6, 6, 7}, false, {}}, ThrowCase{{1, 2, 3, 4, 6, 7}, true, {1}}));

}  // namespace
