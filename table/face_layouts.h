// The face layouts of a throw. While the game is far from its goal a throw is not plain random: one
// of five layouts is picked, and the first four guarantee scoring dice with six dice. Every draw is
// engine::randomInt on the shared engine, in a fixed order, so a seed replays a game exactly. The
// draws can come from elsewhere (`Draw`): the strategy room walks every sequence of them to get the
// exact odds of each throw.
#pragma once

#include <array>
#include <functional>
#include <span>

namespace face_layouts {

// A uniform integer on the closed range [low, high].
using Draw = std::function<int(int low, int high)>;
int sharedDraw(int low, int high);

constexpr int kPlainRandom = 5;  // the layout of six fresh faces
constexpr int kJokerFace = 7;

// Far from the goal a throw is drawn through the layouts; at half the goal (integer division) or
// after three free rolls since the last bank or lost Farkle it is plain random.
bool throwsPlainRandom(int helpThrows, int gameScore, int goal);
// The layout (1-5) for a throw of `diceCount` dice, drawn as Chack_Which_Method_Call does when the
// throw is not plain random.
int chooseMethod(int diceCount, const Draw& draw = sharedDraw);
// The faces layout `method` deals to dice 1-6 ([i - 1]); a throw of n dice uses the first n.
std::array<int, 6> deal(int method, const Draw& draw = sharedDraw);
// The joker power's throw: die 6 shows the joker face, and plain random faces give die 1 a 5.
void dealJoker(std::span<int, 6> faces, int method);
// A landing spot 1-12 that none of `taken` holds (0 = no spot yet). At most six are ever taken.
int drawLandingSpot(const int (&taken)[6]);

}  // namespace face_layouts
