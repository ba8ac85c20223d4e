/*
 * Turns the table's random throws into exact odds and then into what a player can choose. The
 * constructor runs each kind of throw through faceOdds, passes the resulting face counts to
 * choicesOf, and adds up the chances of outcomes that offer the same choices. Throws with no
 * choice go into the Farkle chance. After construction the tables are only read, through offers()
 * and mostUnits().
 */
#include "strategy/throw_model.h"

#include <algorithm>

#include "strategy/draw_sequences.h"
#include "table/face_layouts.h"

namespace strategy {

namespace {

constexpr int kPointStep = 50;
constexpr int kJokerIndex = face_layouts::kJokerFace - 1;

// The faces the table's Chack_Which_Method_Call gives the first `kind.dice` dice.
FaceCounts throwFaces(const ThrowKind& kind, const face_layouts::Draw& draw) {
    // The layout is drawn before the faces, and plain random takes no draw for it, the same order
    // as at the table.
    const int method = kind.plainRandom ? face_layouts::kPlainRandom : face_layouts::chooseMethod(kind.dice, draw);
    auto faces = face_layouts::deal(method, draw);
    if (kind.joker) face_layouts::dealJoker(faces, method);
    FaceCounts counts{};
    // All six faces are dealt whatever the throw, but only the first `kind.dice` count.
    for (int i = 0; i < kind.dice; ++i) ++counts[static_cast<std::size_t>(faces[static_cast<std::size_t>(i)] - 1)];
    return counts;
}

// The board row of kept dice, sorted by face as the table keeps it: slots 1-6.
std::array<int, 8> rowOf(const FaceCounts& kept) {
    std::array<int, 8> row{};
    int slot = 1;
    for (int f = 1; f <= 6; ++f) {
        for (int k = 0; k < kept[static_cast<std::size_t>(f - 1)]; ++k) row[static_cast<std::size_t>(slot++)] = f;
    }
    return row;
}

}  // namespace

std::map<FaceCounts, double> faceOdds(const ThrowKind& kind) {
    std::map<FaceCounts, double> odds;
    const auto runs = everyDrawSequence<FaceCounts>([&](const face_layouts::Draw& draw) { return throwFaces(kind, draw); });
    // Different draw sequences can end in the same faces, so their chances add up.
    for (const auto& [counts, chance] : runs) odds[counts] += chance;
    return odds;
}

std::vector<Keep> legalKeeps(const FaceCounts& counts) {
    int thrown = 0;
    for (int f = 0; f < 6; ++f) thrown += counts[static_cast<std::size_t>(f)];
    std::vector<Keep> keeps;
    FaceCounts kept{};
    // Every sub-multiset, face by face.
    for (;;) {
        // Counts like an odometer whose digit f runs from 0 to counts[f]. For two 1s and a 5 it
        // visits 1, 1-1, 5, 1-5 and 1-1-5, then all digits roll over and f reaches 6. The empty
        // keep is stepped past before the first test.
        int f = 0;
        while (f < 6 && kept[static_cast<std::size_t>(f)] == counts[static_cast<std::size_t>(f)]) {
            kept[static_cast<std::size_t>(f)] = 0;
            ++f;
        }
        if (f == 6) break;
        ++kept[static_cast<std::size_t>(f)];
        int dice = 0;
        for (int g = 0; g < 6; ++g) dice += kept[static_cast<std::size_t>(g)];
        const RowScore score = scoreRow(rowOf(kept), thrown == 6);
        bool allScore = true;
        for (int c = 1; c <= dice; ++c) allScore = allScore && score.slots[static_cast<std::size_t>(c)].mark == 1;
        if (allScore) keeps.push_back({kept, score.points, dice});
    }
    return keeps;
}

std::vector<Choice> choicesOf(const FaceCounts& counts) {
    std::vector<Choice> choices;
    const auto add = [&](const FaceCounts& faces) {
        for (const Keep& keep : legalKeeps(faces)) choices.push_back({keep.points / kPointStep, keep.dice});
    };
    if (counts[kJokerIndex] > 0) {
        for (int f = 0; f < 6; ++f) {
            FaceCounts chosen = counts;
            // The joker is swapped for a real face, so the total stays at six and the six-dice
            // combinations still count.
            chosen[kJokerIndex] -= 1;
            chosen[static_cast<std::size_t>(f)] += 1;
            add(chosen);
        }
    } else {
        add(counts);
    }
    // unique() drops only neighbours, so the sort must come first; it also gives equal offers one
    // order, which lets the constructor use the list as a map key.
    std::sort(choices.begin(), choices.end());
    choices.erase(std::unique(choices.begin(), choices.end()), choices.end());
    return choices;
}

ThrowModel::ThrowModel() {
    std::vector<ThrowKind> kinds;
    for (int dice = 1; dice <= 6; ++dice) {
        // With one die both kinds have the same odds, as chooseMethod falls back to plain random.
        for (bool plain : {false, true}) kinds.push_back({dice, plain, false});
    }
    for (bool plain : {false, true}) kinds.push_back({6, plain, true});
    for (const ThrowKind& kind : kinds) {
        std::map<std::vector<Choice>, double> grouped;
        ThrowOffers offers;
        for (const auto& [counts, chance] : faceOdds(kind)) {
            auto choices = choicesOf(counts);
            if (choices.empty()) {
                offers.farkle += chance;
            } else {
                grouped[std::move(choices)] += chance;
            }
        }
        for (auto& [choices, chance] : grouped) {
            for (const Choice& choice : choices) mostUnits_ = std::max(mostUnits_, choice.units);
            offers.groups.push_back({chance, choices});
        }
        offers_[kind] = std::move(offers);
    }
}

const ThrowOffers& ThrowModel::offers(const ThrowKind& kind) const {
    // at() throws for a kind the constructor did not build, such as a joker with fewer than six
    // dice.
    return offers_.at(kind);
}

}  // namespace strategy
