#include "table/face_layouts.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

#include "engine/random.h"

namespace face_layouts {

namespace {

int face() {
    return engine::randomInt(1, 6);
}

std::array<int, 6> straightOrTwoTriples() {
    if (engine::randomInt(1, 2) == 1) return {1, 2, 3, 4, 5, 6};
    int a = face(), b = face();
    return {a, a, a, b, b, b};
}

std::array<int, 6> tripleAndMore() {
    int p = engine::randomInt(1, 2);
    int a = face();
    if (p == 1) {
        int b = face();
        return {a, a, a, b, b, b};
    }
    std::array<int, 6> faces{a, a, a};
    for (int i = 3; i < 6; ++i) faces[i] = face();
    return faces;
}

// The first faces fixed, the others fresh draws.
std::array<int, 6> startingWith(std::initializer_list<int> fixed) {
    std::array<int, 6> faces{};
    std::copy(fixed.begin(), fixed.end(), faces.begin());
    for (auto i = fixed.size(); i < faces.size(); ++i) faces[i] = face();
    return faces;
}

std::array<int, 6> oneOrFiveStart() {
    if (engine::randomInt(1, 2) == 1) return startingWith({1, 5});
    return startingWith({1, 1});
}

std::array<int, 6> oneOrFive() {
    if (engine::randomInt(1, 2) == 1) return startingWith({1});
    return startingWith({5});
}

// For four or five dice (`low` 2) and three dice (`low` 3): a wide draw among three layouts or a
// narrow one between the two highest.
int chooseForFewDice(int low) {
    int d = engine::randomInt(1, 3);
    int e = d != 1 ? engine::randomInt(1, 3) : 0;
    if (d == 1 || e == 3) return engine::randomInt(low, low + 2);
    return engine::randomInt(1, 2) == 1 ? low + 1 : low + 2;
}

}  // namespace

int chooseMethod(int diceCount) {
    switch (diceCount) {
        case 6:
            if (engine::randomInt(1, 2) == 2) return engine::randomInt(1, 3);
            return engine::randomInt(1, 2) == 1 ? 3 : 4;
        case 5:
        case 4:
            return chooseForFewDice(2);
        case 3:
            return chooseForFewDice(3);
        case 2:
            return engine::randomInt(4, 5);
        default:
            return 5;
    }
}

std::array<int, 6> deal(int method) {
    switch (method) {
        case 1:
            return straightOrTwoTriples();
        case 2:
            return tripleAndMore();
        case 3:
            return oneOrFiveStart();
        case 4:
            return oneOrFive();
        default:
            return startingWith({});
    }
}

int drawLandingSpot(const int (&taken)[6]) {
    for (;;) {
        int spot = engine::randomInt(1, 12);
        if (std::find(std::begin(taken), std::end(taken), spot) == std::end(taken)) return spot;
    }
}

}  // namespace face_layouts
