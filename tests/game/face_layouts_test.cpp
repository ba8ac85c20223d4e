// The face layouts of a throw and the landing spots, drawn from the shared random engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>

#include "engine/random.h"
#include "table/face_layouts.h"
#include "table/scoring_rules.h"

namespace {

// Draws many layout numbers, dealt faces and landing spots from the shared random engine and
// checks them by share, by set or with the scoring rules. chooseMethod turns a dice count into a
// layout number, deal turns that number into six faces, and testThrow judges the tally countsOf
// makes of them. Each test seeds first, because the engine's state would otherwise carry over from
// the test before.
constexpr int kDraws = 60000;

FaceCounts countsOf(const std::array<int, 6>& faces, int dice) {
    FaceCounts c{};
    // Index 0 counts the ones. Faces 1, 5, 5 with dice = 2 give one 1 and one 5; the rest is
    // ignored. A face of 0 would wrap to a huge index.
    for (int i = 0; i < dice; ++i) ++c[static_cast<std::size_t>(faces[static_cast<std::size_t>(i)] - 1)];
    return c;
}

TEST(FaceLayouts, SixDiceUseTheFourGuaranteedLayoutsInTheirProportions) {
    engine::seedSharedRandom(11);
    std::map<int, int> seen;
    for (int i = 0; i < kDraws; ++i) ++seen[face_layouts::chooseMethod(6)];
    const std::map<int, double> expected{{1, 1.0 / 6}, {2, 1.0 / 6}, {3, 5.0 / 12}, {4, 1.0 / 4}};
    for (const auto& [method, share] : expected) {
        // For the 5/12 share, one standard deviation over 60000 draws is about 0.002, so 0.01
        // leaves room for chance.
        EXPECT_NEAR(static_cast<double>(seen[method]) / kDraws, share, 0.01) << "method " << method;
    }
    EXPECT_EQ(seen.count(5), 0u) << "six dice never throw plainly at random from the layouts";
}

TEST(FaceLayouts, FewerDiceUseTheLayoutsTheirCountAllows) {
    engine::seedSharedRandom(12);
    const std::map<int, std::set<int>> allowed{
        {5, {2, 3, 4}}, {4, {2, 3, 4}}, {3, {3, 4, 5}}, {2, {4, 5}}, {1, {5}}};
    for (const auto& [dice, methods] : allowed) {
        std::set<int> seen;
        for (int i = 0; i < 3000; ++i) seen.insert(face_layouts::chooseMethod(dice));
        // Equal sets fail both ways: on a layout that is not allowed and on an allowed one that
        // never came up.
        EXPECT_EQ(seen, methods) << dice << " dice";
    }
}

TEST(FaceLayouts, TheFirstFourLayoutsNeverFarkleWithSixDice) {
    engine::seedSharedRandom(13);
    for (int method = 1; method <= 4; ++method) {
        for (int i = 0; i < 5000; ++i) {
            const auto faces = face_layouts::deal(method);
            // Checked before countsOf, which indexes by face.
            for (int f : faces) ASSERT_TRUE(f >= 1 && f <= 6);
            ASSERT_TRUE(testThrow(countsOf(faces, 6)).hasScore) << "method " << method;
        }
    }
}

TEST(FaceLayouts, PlainRandomThrowsCanFarkleAndShowEveryFace) {
    engine::seedSharedRandom(14);
    int farkles = 0;
    std::set<int> faces;
    for (int i = 0; i < 5000; ++i) {
        const auto dealt = face_layouts::deal(5);
        faces.insert(dealt.begin(), dealt.end());
        farkles += testThrow(countsOf(dealt, 6)).hasScore ? 0 : 1;
    }
    EXPECT_EQ(faces, (std::set<int>{1, 2, 3, 4, 5, 6}));
    // Six fair dice hold nothing that scores about 2.3 % of the time.
    EXPECT_GT(farkles, 40);
    // About 115 farkles are expected in 5000 throws, well inside both bounds.
    EXPECT_LT(farkles, 200);
}

TEST(FaceLayouts, TwoDiceHoldAOneOrAFiveAtLeastHalfTheTime) {
    engine::seedSharedRandom(15);
    int scoring = 0;
    for (int i = 0; i < kDraws; ++i) {
        const auto faces = face_layouts::deal(face_layouts::chooseMethod(2));
        scoring += testThrow(countsOf(faces, 2)).hasScore ? 1 : 0;
    }
    // Two fair dice hold a one or a five in 20 of 36 throws, about 0.56.
    EXPECT_GE(static_cast<double>(scoring) / kDraws, 0.5);
}

TEST(FaceLayouts, TheSameSeedDealsTheSameThrows) {
    auto deal = [] {
        std::vector<int> faces;
        for (int i = 0; i < 50; ++i) {
            // The count runs 6, 5, 4, 3, 2, 1 and starts over, so every dice count is dealt.
            auto dealt = face_layouts::deal(face_layouts::chooseMethod(6 - i % 6));
            faces.insert(faces.end(), dealt.begin(), dealt.end());
        }
        return faces;
    };
    engine::seedSharedRandom(99);
    const auto first = deal();
    engine::seedSharedRandom(99);
    EXPECT_EQ(deal(), first);
}

TEST(LandingSpots, TheDiceOfAThrowLandOnDistinctSpots) {
    engine::seedSharedRandom(16);
    std::set<int> everUsed;
    for (int throwNo = 0; throwNo < 2000; ++throwNo) {
        int taken[6] = {};
        for (int i = 0; i < 6; ++i) {
            const int spot = face_layouts::drawLandingSpot(taken);
            ASSERT_GE(spot, 1);
            ASSERT_LE(spot, 12);
            // Unfilled places hold 0, which no spot from 1 to 12 can match.
            ASSERT_EQ(std::count(std::begin(taken), std::end(taken), spot), 0);
            taken[i] = spot;
            everUsed.insert(spot);
        }
    }
    EXPECT_EQ(everUsed.size(), 12u);
}

}  // namespace
