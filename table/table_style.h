// Looks shared by the table's files: the font, the warm text colour, the two opacities of a button.
#pragma once

#include <cstdint>

#include "engine/geometry.h"
#include "screen_base/looks.h"

inline constexpr char kTableFont[] = "adventpro.ttf";
inline constexpr engine::Color4 kWarmTextColor{255, 227, 187, 255};
inline constexpr engine::Vec2 kShadowOffset{-2, 0};
inline constexpr int kPanelDepth = 250;
inline constexpr char kViewDimName[] = "View_Dim";  // the name every modal panel's dimming layer carries
// Tag of the marker a scored die carries on the board.
inline constexpr int kMarkerTag = 15000;
