// The table's materials and the shapes built from them: felt, wood, cream paper, wooden panels with
// gold rims, glossy buttons and title ribbons.
#pragma once

#include <cstdint>
#include <string>

#include "tools/artgen/canvas.h"
#include "tools/artgen/draw.h"
#include "tools/artgen/text.h"

namespace artgen {

// Fills the shape with green felt (lighter in the middle, fine grain); `seed` fixes the grain.
void paintFelt(Canvas& canvas, const PathFn& shape, Rgba base, std::uint32_t seed);
// Fills the shape with wood grain running horizontally (or vertically) over the box x, y, w, h.
void paintWood(Canvas& canvas, const PathFn& shape, double x, double y, double w, double h, Rgba tone,
               std::uint32_t seed, bool vertical = false);

enum class Interior { Felt, Cream, Dark, Velvet };

// A wooden panel with a gold rim whose inside (inset by `border`) is felt, cream paper, dark leather
// or red velvet; it casts a soft shadow. `seed` varies the grain between panels.
void drawPanel(Canvas& canvas, double x, double y, double w, double h, double radius, double border,
               Interior interior, std::uint32_t seed);

struct ButtonColor {
    Rgba light, base, dark;
};
namespace buttons {
inline constexpr ButtonColor kGreen = {rgb(140, 226, 110), rgb(52, 160, 64), rgb(20, 92, 34)};
inline constexpr ButtonColor kRed = {rgb(255, 140, 120), rgb(204, 50, 42), rgb(122, 18, 14)};
inline constexpr ButtonColor kBlue = {rgb(130, 196, 255), rgb(44, 116, 200), rgb(18, 58, 120)};
inline constexpr ButtonColor kOrange = {rgb(255, 206, 110), rgb(238, 134, 30), rgb(150, 64, 8)};
inline constexpr ButtonColor kPurple = {rgb(206, 150, 255), rgb(128, 64, 184), rgb(66, 26, 106)};
inline constexpr ButtonColor kGold = {rgb(255, 246, 190), rgb(244, 196, 72), rgb(168, 110, 20)};
inline constexpr ButtonColor kGrey = {rgb(200, 200, 200), rgb(120, 120, 124), rgb(60, 60, 64)};
inline constexpr ButtonColor kTeal = {rgb(130, 236, 220), rgb(26, 152, 150), rgb(8, 80, 84)};
}  // namespace buttons

// A glossy rounded button body with a gold rim and a soft shadow, filling the box.
void drawButtonBody(Canvas& canvas, double x, double y, double w, double h, double radius, ButtonColor color);
// A glossy round button body.
void drawRoundButton(Canvas& canvas, double cx, double cy, double radius, ButtonColor color);
// A whole canvas as a button with a centred label (white with a dark outline), fitted to its width.
void drawLabelButton(Canvas& canvas, const std::string& label, ButtonColor color, double textSize);

// A ribbon banner centred on (cx, cy): a band of width w and height h with folded tails.
void drawRibbon(Canvas& canvas, double cx, double cy, double w, double h, Rgba color);

// drawPanel with a title ribbon across its top edge; the ribbon is as wide as the title needs.
void drawTitledPanel(Canvas& canvas, double x, double y, double w, double h, const std::string& title,
                     Interior interior, Rgba ribbonColor, std::uint32_t seed);

// A dark rounded well (an inset plate for a number the game writes over it).
void drawWell(Canvas& canvas, double x, double y, double w, double h, double radius);

}  // namespace artgen
