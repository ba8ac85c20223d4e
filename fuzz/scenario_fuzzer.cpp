// The scenario parser of the headless host (parsing only, no session): a script of any bytes must
// either parse into commands whose values are in range, or be refused with the number of a line
// that exists. Each expectation is then walked and compared against a dump of the usual shape,
// and printed as a failure message would print it, all without throwing.
#include <algorithm>
#include <cmath>
#include <string>
#include <variant>

#include "engine/json.h"
#include "fuzz/fuzz_support.h"
#include "hosts/headless/scenario.h"

namespace {

using fuzz::require;
using Kind = ScenarioCommand::Kind;

const engine::Json& sampleDump() {
    // Parsed on the first call and kept for every later input. The parse result is dereferenced
    // unchecked, so this text must stay valid JSON. It mixes nested arrays, numbers held as
    // strings, null and empty arrays, so that paths and comparisons meet values of many shapes.
    static const engine::Json dump = *engine::parseJson(R"({
        "scene": "Play_Area",
        "table": {"Round_No": 3, "Round_Score": [0, 300, 150.5], "Pick_Points": 250,
                  "Mode_Label": {"text": "PLAY RISK", "visible": true, "opacity": 255},
                  "Dice": [{"image": "Dice_1.png", "visible": true, "position": {"x": 1.5, "y": -2}}],
                  "Board_Slot": [[0, 1], [2, 3]], "open_panel": null},
        "globals": {"Chips_Total": 1000, "isMusicOn": true, "AD_SHOW_COUNTER": "35",
                    "rewardAdSequence": ["ADMOB", "UNITY", "APPLOVIN"]},
        "store": {"Fist_time_User": "true", "Chips_Total": "-12"},
        "sounds": ["dice.mp3"], "alerts": [], "links": null})");
    return dump;
}

void checkCommand(const ScenarioCommand& c) {
    switch (c.kind) {
        case Kind::Wait:
        case Kind::Clock:
            // Infinity would pass the >= 0 test alone, hence the separate check for a finite
            // value.
            require(std::isfinite(c.seconds) && c.seconds >= 0, "wait and clock take finite seconds, not negative");
            break;
        case Kind::TapPoint:
            require(std::isfinite(c.point.x) && std::isfinite(c.point.y), "a tap point is finite");
            break;
        case Kind::Drag:
            require(std::isfinite(c.point.x) && std::isfinite(c.point.y) && std::isfinite(c.dragTo.x) &&
                        std::isfinite(c.dragTo.y),
                    "a drag runs between finite points");
            require(std::isfinite(c.seconds) && c.seconds >= 0, "a drag takes finite seconds, not negative");
            break;
        case Kind::TapImage:
            // The length is tested before substr: on a shorter text size() - 4 would wrap to a
            // huge position and substr would throw. An index of 0 passes and stands for no index
            // given.
            require(c.imageIndex >= 0 && c.text.size() >= 4 && c.text.substr(c.text.size() - 4) == ".png",
                    "an image tap names a .png, with an index from 1 or none");
            break;
        case Kind::Native:
            require(!c.text.empty(), "a native call names its method");
            break;
        case Kind::Faces:
            // Emptiness needs its own check, because all_of below is true for an empty list.
            require(!c.faces.empty() && c.faces.size() <= 6, "faces deals 1 to 6 dice");
            require(std::all_of(c.faces.begin(), c.faces.end(), [](int f) { return f >= 1 && f <= 7; }),
                    "every face is 1 to 7");
            break;
        case Kind::Expect: {
            require(!c.text.empty(), "an expectation has a path");
            // A path that leads nowhere in the sample is no failure: the lookup gives null and the
            // comparison is skipped.
            if (const engine::Json* actual = findPath(sampleDump(), c.text)) {
                // The result is dropped on purpose. The script's expectation may well be false for
                // this sample; what counts is that comparing returns without throwing.
                compareValues(*actual, c.op, c.value);
                actual->dump();
            }
            c.value.dump();  // what a failed expectation prints
            break;
        }
        // These kinds have no value range to check here. They are listed instead of caught by a
        // default, so that a compiler can warn when a new kind is left out of the switch.
        case Kind::TapName:
        case Kind::Back:
        case Kind::Dump:
        case Kind::HostAnswer:
        case Kind::HostMissing:
        case Kind::Ads:
        case Kind::Settle:
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = fuzz::asText(data, size);
    // Newlines plus one: an empty script has 1 line and "a\nb\n" has 3, since the empty piece
    // after the last newline counts too.
    const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    auto parsed = parseScenario(text);
    if (const auto* error = std::get_if<ScenarioError>(&parsed)) {
        require(error->line >= 1 && error->line <= lines, "a refused script names one of its lines");
        require(!error->message.empty(), "a refused script says why");
        return 0;
    }
    // Starting from 0 makes the first command's line at least 1. The lines must rise strictly, so
    // 1, 3, 4 passes but 2, 2 fails: one line gives at most one command.
    int previousLine = 0;
    for (const auto& command : std::get<std::vector<ScenarioCommand>>(parsed)) {
        require(command.line > previousLine && command.line <= lines, "commands keep their lines, in order");
        previousLine = command.line;
        checkCommand(command);
    }
    return 0;
}
