// The exact throw odds against the table's own throws, sampled from the shared random engine, and
// the keeps a throw offers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/random.h"
#include "strategy/throw_model.h"
#include "table/face_layouts.h"

namespace {

using strategy::ThrowKind;

// Throws sampled over all kinds; FARKLE_THROW_SAMPLES raises it (scripts: a few million).
long samplesWanted() {
    const char* text = std::getenv("FARKLE_THROW_SAMPLES");
    return text ? std::max(1000L, std::atol(text)) : 280000L;
}

const ThrowKind kKinds[] = {{1, false, false}, {2, false, false}, {3, false, false}, {4, false, false},
                            {5, false, false}, {6, false, false}, {1, true, false},  {2, true, false},
                            {3, true, false},  {4, true, false},  {5, true, false},  {6, true, false},
                            {6, false, true},  {6, true, true}};

// A throw as the table makes it: the layout (or plain random), its faces, the joker on die 6.
FaceCounts tableThrow(const ThrowKind& kind) {
    const int method = kind.plainRandom ? face_layouts::kPlainRandom : face_layouts::chooseMethod(kind.dice);
    auto faces = face_layouts::deal(method);
    if (kind.joker) face_layouts::dealJoker(faces, method);
    FaceCounts counts{};
    for (int i = 0; i < kind.dice; ++i) ++counts[static_cast<std::size_t>(faces[static_cast<std::size_t>(i)] - 1)];
    return counts;
}

std::string describe(const ThrowKind& kind) {
    return std::to_string(kind.dice) + " dice" + (kind.plainRandom ? ", plain" : ", layouts") +
           (kind.joker ? ", joker" : "");
}

TEST(ThrowModel, EveryMultisetsChanceMatchesTheTablesSampledThrows) {
    engine::seedSharedRandom(2024);
    const long perKind = samplesWanted() / static_cast<long>(std::size(kKinds));
    for (const ThrowKind& kind : kKinds) {
        const auto exact = strategy::faceOdds(kind);
        double total = 0;
        for (const auto& [counts, chance] : exact) total += chance;
        EXPECT_NEAR(total, 1.0, 1e-12) << describe(kind);

        std::map<FaceCounts, long> seen;
        for (long i = 0; i < perKind; ++i) ++seen[tableThrow(kind)];
        for (const auto& [counts, count] : seen) {
            EXPECT_TRUE(exact.count(counts)) << describe(kind) << ": a throw the model says cannot happen";
        }
        // Each multiset's count within 5 standard deviations of its expectation (over a few hundred
        // multisets a kind, a fair test fails about once in a million runs).
        for (const auto& [counts, chance] : exact) {
            const double expected = chance * static_cast<double>(perKind);
            const double sd = std::sqrt(expected * (1 - chance));
            const auto found = seen.find(counts);
            const double observed = found == seen.end() ? 0.0 : static_cast<double>(found->second);
            EXPECT_LE(std::abs(observed - expected), 5 * sd + 1) << describe(kind);
        }
    }
}

TEST(ThrowModel, FarkleChancesAreThoseOfFairDiceOrNoneUnderTheLayouts) {
    const strategy::ThrowModel model;
    // Fair dice: one die 4/6; two 16/36; three (64 - 4 triples) / 216; six dice 1/43.2 (three pairs
    // and the straight score).
    EXPECT_NEAR(model.offers({1, true, false}).farkle, 4.0 / 6, 1e-12);
    EXPECT_NEAR(model.offers({2, true, false}).farkle, 16.0 / 36, 1e-12);
    EXPECT_NEAR(model.offers({3, true, false}).farkle, 60.0 / 216, 1e-12);
    EXPECT_NEAR(model.offers({6, true, false}).farkle, 1080.0 / 46656, 1e-12);
    // The layouts never Farkle with four dice or more, nor does the joker's throw.
    for (int dice : {4, 5, 6}) EXPECT_EQ(model.offers({dice, false, false}).farkle, 0.0) << dice;
    EXPECT_EQ(model.offers({6, true, true}).farkle, 0.0);
    // Two dice through the layouts: half the time a 1 or a 5 is dealt, else plain.
    EXPECT_NEAR(model.offers({2, false, false}).farkle, 0.5 * 16.0 / 36, 1e-12);
}

FaceCounts faces(std::initializer_list<int> thrown) {
    FaceCounts counts{};
    for (int f : thrown) ++counts[static_cast<std::size_t>(f - 1)];
    return counts;
}

TEST(ThrowModel, KeepsAreEveryScoringSubsetAtTheTablesPoints) {
    struct Case {
        FaceCounts thrown;
        int dice, points;
        bool offered;
    };
    const Case cases[] = {
        {faces({2, 2, 2, 5, 3, 4}), 4, 250, true},   // the triple and the 5
        {faces({2, 2, 2, 5, 3, 4}), 3, 200, true},   // the triple alone
        {faces({2, 2, 5, 3, 4, 6}), 3, 0, false},    // two 2s never score
        {faces({3, 3, 4, 4, 6, 6}), 6, 750, true},   // three pairs with six dice
        {faces({1, 2, 3, 4, 5, 6}), 6, 1500, true},  // the straight
        {faces({1, 2, 3, 4, 5, 6}), 2, 150, true},   // or just its 1 and 5
        {faces({2, 2, 2, 2, 5, 5}), 6, 500, true},   // four 2s and two 5s are no three pairs
        {faces({1, 1, 1, 1, 5}), 5, 2050, true},
        {faces({6, 6, 6, 6, 6, 6}), 6, 2400, true},
        {faces({3, 3, 4, 4}), 4, 0, false},          // pairs count only as three, with six dice
    };
    for (const Case& c : cases) {
        const auto keeps = strategy::legalKeeps(c.thrown);
        bool found = false;
        for (const auto& keep : keeps) {
            EXPECT_GT(keep.points, 0);
            found = found || (keep.dice == c.dice && keep.points == c.points);
        }
        EXPECT_EQ(found, c.offered) << c.dice << " dice for " << c.points;
    }
    EXPECT_TRUE(strategy::legalKeeps(faces({2, 3, 4, 6, 6, 2})).empty());
}

TEST(ThrowModel, TheJokerTakesTheFaceThatServesBest) {
    FaceCounts withJoker = faces({1, 1, 2, 3, 4});
    withJoker[6] = 1;
    const auto choices = strategy::choicesOf(withJoker);
    // As a third 1: 1000 with three dice; as a 5: 1, 1 and 5 for 250.
    EXPECT_NE(std::find(choices.begin(), choices.end(), strategy::Choice{20, 3}), choices.end());
    EXPECT_NE(std::find(choices.begin(), choices.end(), strategy::Choice{5, 3}), choices.end());
}

}  // namespace
