// Writes a session as a scenario script that replays it exactly (`farkle --headless --script FILE`):
// a header with what the replay must start from, then every input the game heard, in order, with
// the frames between them as waits, and at the end an expectation of the state hash reached.
//
//   #! args: --seed N --size WxH --wall-clock MS [--offline]
//   #! store-json: {"Chips_Total": "100", ...}      the store as it was before the game launched
//   touch down X Y / touch move X Y / touch up X Y   (tap X Y when down and up fall in one frame)
//   back, background, foreground, restart, clock +S, ads ..., host ..., native ..., faces ...
//   wait S                                           whole frames of 1/60 s
//   expect state_hash == "0123456789abcdef"
//
// Touch points are written as design points that map back to exactly the view pixels the game
// heard, so a replay's touches land on the same float positions. The file is flushed after every
// line: a run that dies still leaves the events up to its end.
#pragma once

#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/geometry.h"

namespace engine {
class View;
}

struct RecordingStart {
    std::uint32_t seed = 0;
    engine::Size framePixels{1136, 640};
    std::int64_t wallClockStartMs = 0;
    bool offline = false;
    std::map<std::string, std::string> store;  // before launch
    std::string source;                        // who recorded it, for the first comment
    std::vector<std::string> firstCommands;    // lines before any event (the desktop: "ads auto off")
};

class ScenarioRecorder {
public:
    // Null (after a log line) when the file cannot be written.
    static std::unique_ptr<ScenarioRecorder> create(const std::string& path, const RecordingStart& start);

    // A frame is about to be stepped; it goes into the wait before the next line. Lines written
    // while the frame runs (a video's outcome) therefore follow it, as they follow it in the game.
    void frame() { ++pendingFrames_; }
    // Any scenario line, after the frames counted so far.
    void command(std::string_view line);
    // "down", "move", "up"; a down and an up at the same point in the same frame are written as a tap.
    void touch(std::string_view phase, engine::Vec2 designPoint);
    void tap(engine::Vec2 designPoint);
    void comment(std::string_view text);
    // The frames left and the expectation of `stateHash`; then the file is closed.
    void finish(const std::string& stateHash);

    const std::string& path() const { return path_; }

private:
    ScenarioRecorder(std::string path, std::ofstream file) : path_(std::move(path)), file_(std::move(file)) {}
    void writeWaits();
    void writeHeldDown();

    std::string path_;
    std::ofstream file_;
    long long pendingFrames_ = 0;
    std::optional<engine::Vec2> heldDown_;  // a touch down not yet written: it may become a tap
};

// The shortest text that reads back as exactly `value` (the scenario reads numbers as floats).
std::string exactNumber(float value);
// A design point (world space) to the view pixels a touch there arrives with, and back: the design
// point whose pixels are exactly `pixels` when there is one (else the nearest).
engine::Vec2 viewPixelsOf(const engine::View& view, engine::Vec2 designPoint);
engine::Vec2 designPointOf(const engine::View& view, engine::Vec2 pixels);
