// The colours of the card table: green felt, warm wood, gold trim, ivory dice and dark ink.
#pragma once

namespace artgen {

// A colour with components 0-1, not premultiplied.
struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
};

constexpr Rgba rgb(int r, int g, int b, double a = 1.0) {
    return {r / 255.0, g / 255.0, b / 255.0, a};
}
constexpr Rgba withAlpha(Rgba c, double a) {
    return {c.r, c.g, c.b, a};
}
// Mixes towards white (amount > 0) or black (amount < 0); amount in -1..1.
constexpr Rgba shade(Rgba c, double amount) {
    const double t = amount < 0 ? -amount : amount;
    const double target = amount < 0 ? 0.0 : 1.0;
    return {c.r + (target - c.r) * t, c.g + (target - c.g) * t, c.b + (target - c.b) * t, c.a};
}

namespace palette {
inline constexpr Rgba kWhite = rgb(255, 255, 255);
inline constexpr Rgba kInk = rgb(43, 26, 14);        // dark brown text on light panels
inline constexpr Rgba kBrownText = rgb(119, 21, 0);  // the menus' brown label colour
inline constexpr Rgba kShopText = rgb(168, 82, 32);  // the shops' label colour
inline constexpr Rgba kOutline = rgb(40, 20, 8);     // outline under white titles

inline constexpr Rgba kFelt = rgb(24, 112, 62);

inline constexpr Rgba kWoodDark = rgb(66, 36, 16);
inline constexpr Rgba kWood = rgb(122, 72, 34);
inline constexpr Rgba kWoodLight = rgb(171, 114, 58);

inline constexpr Rgba kGoldLight = rgb(255, 240, 170);
inline constexpr Rgba kGold = rgb(240, 185, 58);
inline constexpr Rgba kGoldDark = rgb(160, 106, 20);

inline constexpr Rgba kCream = rgb(255, 246, 222);
inline constexpr Rgba kParchment = rgb(243, 223, 180);

inline constexpr Rgba kDieBody = rgb(255, 255, 252);
inline constexpr Rgba kDieShade = rgb(226, 219, 205);
inline constexpr Rgba kPip = rgb(38, 28, 24);

inline constexpr Rgba kRed = rgb(206, 52, 44);
inline constexpr Rgba kGreen = rgb(58, 166, 72);
inline constexpr Rgba kBlue = rgb(46, 116, 196);
inline constexpr Rgba kVelvet = rgb(110, 24, 40);
}  // namespace palette

}  // namespace artgen
