// The looks every screen shares, the table's and the economy screens': the dimming behind a modal
// panel, the text shadow, a button's two opacities and the design area a full-screen layer spans.
#pragma once

#include <cstdint>

#include "engine/geometry.h"

inline constexpr engine::Color4 kDimColor{0, 0, 0, 170};
inline constexpr engine::Color4 kShadowColor{10, 10, 10, 255};
// A button counts as enabled at full opacity and as disabled (or not offered) dimmed.
inline constexpr std::uint8_t kLit = 255;
inline constexpr std::uint8_t kDimmed = 150;
// The design area every popup layer spans (it scales about its middle).
inline constexpr engine::Size kDesignArea{1136, 640};
