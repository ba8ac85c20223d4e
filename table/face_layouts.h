// The face layouts of a throw. While the game is far from its goal a throw is not plain random: one
// of five layouts is picked, and the first four guarantee scoring dice with six dice. Every draw is
// engine::randomInt on the shared engine, in a fixed order, so a seed replays a game exactly.
#pragma once

#include <array>

namespace face_layouts {

// The layout (1-5) for a throw of `diceCount` dice, drawn as Chack_Which_Method_Call does when the
// throw is not plain random.
int chooseMethod(int diceCount);
// The faces layout `method` deals to dice 1-6 ([i - 1]); a throw of n dice uses the first n.
std::array<int, 6> deal(int method);
// A landing spot 1-12 that none of `taken` holds (0 = no spot yet). At most six are ever taken.
int drawLandingSpot(const int (&taken)[6]);

}  // namespace face_layouts
