// Every image, sound, font and particle file the game asks for, by the name it uses.
#pragma once

#include <string>
#include <vector>

namespace artgen {

// The names, with the numbered families ("Round_%d.png") expanded; sorted, no duplicates.
std::vector<std::string> expectedAssetNames();

}  // namespace artgen
