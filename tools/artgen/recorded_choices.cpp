/*
 * Reads a tab-separated report into a map keyed by folder label and image name, and looks choices
 * up there; find builds its key with densityLabel, so the first column must use the same spelling.
 */
#include "tools/artgen/recorded_choices.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

namespace artgen {

std::optional<RecordedChoices> RecordedChoices::load(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "artgen: cannot read the recorded choices %s\n", path.c_str());
        return std::nullopt;
    }
    RecordedChoices recorded;
    std::string line;
    while (std::getline(in, line)) {
        // folder, name, format, settings, bytes, likeness (the report's columns)
        std::vector<std::string> fields;
        std::istringstream columns(line);
        for (std::string field; std::getline(columns, field, '\t');) fields.push_back(field);
        // Blank and short lines stop here, so fields 0 to 3 exist below.
        if (fields.size() < 4) continue;
        if (fields[2] != "JPEG" && fields[2] != "WebP" && fields[2] != "PNG") continue;  // the header, sounds
        // A repeated folder and name replaces the earlier choice.
        recorded.choices_[{fields[0], fields[1]}] = {fields[2], fields[3]};
    }
    return recorded;
}

const RecordedChoice* RecordedChoices::find(double density, const std::string& name) const {
    const auto found = choices_.find({densityLabel(density), name});
    // The pointer is into the map, so it must not outlive this object.
    return found == choices_.end() ? nullptr : &found->second;
}

std::string densityLabel(double density) {
    char label[32];
    // %g drops trailing zeros: 2.0 gives "2x", 1.5 gives "1.5x".
    std::snprintf(label, sizeof label, "%gx", density);
    return label;
}

}  // namespace artgen
