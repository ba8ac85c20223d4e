// Node names of the table: the field's name with 1-based indexes ("Dice[3]", "Board_Slot[1][2]"),
// which is how automation finds a node.
#pragma once

#include <string>

inline std::string indexedName(const std::string& field, int index) {
    return field + "[" + std::to_string(index) + "]";
}

inline std::string indexedName(const std::string& field, int row, int column) {
    return indexedName(field, row) + "[" + std::to_string(column) + "]";
}
