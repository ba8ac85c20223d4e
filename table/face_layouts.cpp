/*
 * Picks one of five face patterns for a throw and fills six dice from it. chooseMethod gives the
 * layout number, deal turns it into faces, and dealJoker then overwrites dice without drawing. The
 * number and order of draws matter: changing them alters both the replay of a seed and the
 * sequences the strategy code walks.
 */
#include "table/face_layouts.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

#include "engine/random.h"

namespace face_layouts {

namespace {

int face(const Draw& draw) {
    return draw(1, 6);
}

std::array<int, 6> straightOrTwoTriples(const Draw& draw) {
    if (draw(1, 2) == 1) return {1, 2, 3, 4, 5, 6};
    // `a` is drawn before `b`, and they may be equal, which gives six of a kind.
    int a = face(draw), b = face(draw);
    return {a, a, a, b, b, b};
}

std::array<int, 6> tripleAndMore(const Draw& draw) {
    int p = draw(1, 2);
    int a = face(draw);
    if (p == 1) {
        int b = face(draw);
        return {a, a, a, b, b, b};
    }
    std::array<int, 6> faces{a, a, a};
    for (int i = 3; i < 6; ++i) faces[i] = face(draw);
    return faces;
}

// The first faces fixed, the others fresh draws.
std::array<int, 6> startingWith(std::initializer_list<int> fixed, const Draw& draw) {
    std::array<int, 6> faces{};
    std::copy(fixed.begin(), fixed.end(), faces.begin());
    for (auto i = fixed.size(); i < faces.size(); ++i) faces[i] = face(draw);
    return faces;
}

std::array<int, 6> oneOrFiveStart(const Draw& draw) {
    if (draw(1, 2) == 1) return startingWith({1, 5}, draw);
    return startingWith({1, 1}, draw);
}

std::array<int, 6> oneOrFive(const Draw& draw) {
    if (draw(1, 2) == 1) return startingWith({1}, draw);
    return startingWith({5}, draw);
}

// For four or five dice (`low` 2) and three dice (`low` 3): a wide draw among three layouts or a
// narrow one between the two highest.
int chooseForFewDice(int low, const Draw& draw) {
    // The second draw happens only when the first is not 1. The wide draw has chance 1/3 + 2/3 *
    // 1/3 = 5/9, so with `low` 2 the layouts 2, 3 and 4 come up 5, 11 and 11 times in 27.
    int d = draw(1, 3);
    int e = d != 1 ? draw(1, 3) : 0;
    if (d == 1 || e == 3) return draw(low, low + 2);
    return draw(1, 2) == 1 ? low + 1 : low + 2;
}

}  // namespace

int sharedDraw(int low, int high) {
    return engine::randomInt(low, high);
}

bool throwsPlainRandom(int helpThrows, int gameScore, int goal) {
    // With a goal of 5000, a score of 2450 after two free rolls still uses the layouts; 2500
    // points or a third free roll does not.
    return helpThrows > 2 || gameScore >= goal / 2;
}

int chooseMethod(int diceCount, const Draw& draw) {
    switch (diceCount) {
        case 6:
            // Layouts 1 to 4 get chances of 1/6, 1/6, 5/12 and 1/4.
            if (draw(1, 2) == 2) return draw(1, 3);
            return draw(1, 2) == 1 ? 3 : 4;
        case 5:
        case 4:
            return chooseForFewDice(2, draw);
        case 3:
            return chooseForFewDice(3, draw);
        case 2:
            return draw(4, 5);
        default:
            return kPlainRandom;
    }
}

std::array<int, 6> deal(int method, const Draw& draw) {
    switch (method) {
        case 1:
            return straightOrTwoTriples(draw);
        case 2:
            return tripleAndMore(draw);
        case 3:
            return oneOrFiveStart(draw);
        case 4:
            return oneOrFive(draw);
        default:
            return startingWith({}, draw);
    }
}

void dealJoker(std::span<int, 6> faces, int method) {
    faces[5] = kJokerFace;
    // Layouts 1 to 4 already start with a triple, a 1 or a 5; plain faces promise nothing.
    if (method == kPlainRandom) faces[0] = 5;
}

int drawLandingSpot(const int (&taken)[6]) {
    // Ends because at least six of the twelve spots are free; a 0 in `taken` never matches a draw.
    for (;;) {
        int spot = engine::randomInt(1, 12);
        if (std::find(std::begin(taken), std::end(taken), spot) == std::end(taken)) return spot;
    }
}

}  // namespace face_layouts
