// Decimal numbers read from text the same on every device and with every C++ library: the classic
// notation ("0.5", "-3", "1e-3") whatever the locale, correctly rounded.
#pragma once

#include <optional>
#include <string_view>

namespace engine {

// The whole text as a number; nullopt for anything else: empty, a leading space or '+', trailing
// characters, hexadecimal, out of range (also what rounds to zero), infinity or NaN.
std::optional<double> parseDouble(std::string_view text);
std::optional<float> parseFloat(std::string_view text);

}  // namespace engine
