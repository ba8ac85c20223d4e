/*
 * Writes a session's inputs as a script, counting frames and turning them into waits only when the
 * next line is due. create() writes the header and hands over the open file; after that command()
 * is the common way out, writing first a touch still held back, then the frames since it, then its
 * own line. A touch down is held because an up in the same frame turns the pair into a tap.
 * finish() must come last, as it closes the file.
 */
#include "hosts/headless/recorder.h"

#include <charconv>
#include <cmath>

#include "engine/json.h"
#include "engine/log.h"
#include "engine/view.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
// Long waits are cut in pieces that a float still counts to the frame.
constexpr long long kFramesPerWait = 36000;

// The float near `guess` for which `toPixels` gives exactly `wanted`; `guess` when none is.
template <class ToPixels>
float exactPreimage(float guess, float wanted, ToPixels&& toPixels) {
    // Dividing and multiplying back can miss by a rounding step, so this tries the guess and then
    // up to seven neighbouring floats on either side.
    float down = guess, up = guess;
    for (int step = 0; step < 8; ++step) {
        if (toPixels(down) == wanted) return down;
        if (toPixels(up) == wanted) return up;
        down = std::nextafter(down, -INFINITY);
        up = std::nextafter(up, INFINITY);
    }
    return guess;
}

}  // namespace

std::string exactNumber(float value) {
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc() ? std::string(text, end) : std::string("0");
}

engine::Vec2 viewPixelsOf(const engine::View& view, engine::Vec2 p) {
    return {p.x * view.scaleX(), view.frameSize().height - p.y * view.scaleY()};
}

engine::Vec2 designPointOf(const engine::View& view, engine::Vec2 pixels) {
    const float sx = view.scaleX(), sy = view.scaleY(), height = view.frameSize().height;
    const float x = exactPreimage(pixels.x / sx, pixels.x, [&](float d) { return d * sx; });
    // View pixels count y from the top and design points from the bottom: at height 640 and scale
    // 2, pixel y 100 is design y 270.
    const float y = exactPreimage((height - pixels.y) / sy, pixels.y, [&](float d) { return height - d * sy; });
    return {x, y};
}

std::unique_ptr<ScenarioRecorder> ScenarioRecorder::create(const std::string& path, const RecordingStart& start) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        engine::log("record: cannot write '%s'", path.c_str());
        return nullptr;
    }
    file << "# A session recorded by " << start.source << "; replay: farkle --headless --script FILE\n";
    file << "#! args: --seed " << start.seed << " --size " << static_cast<int>(start.framePixels.width) << 'x'
         << static_cast<int>(start.framePixels.height) << " --wall-clock " << start.wallClockStartMs
         << (start.offline ? " --offline" : "") << '\n';
    engine::Json store = engine::Json::object();
    for (const auto& [key, value] : start.store) store[key] = value;
    // Without indentation the JSON stays on one line, as the header reader needs; `replace` keeps
    // text that is not valid UTF-8 from throwing.
    file << "#! store-json: " << store.dump(-1, ' ', false, engine::Json::error_handler_t::replace) << '\n';
    for (const auto& line : start.firstCommands) file << line << '\n';
    file.flush();
    return std::unique_ptr<ScenarioRecorder>(new ScenarioRecorder(path, std::move(file)));
}

void ScenarioRecorder::writeWaits() {
    while (pendingFrames_ > 0) {
        // 90 frames become "wait 1.5"; 80000 become two waits of 600 s and one for the last 8000
        // frames.
        const long long frames = std::min(pendingFrames_, kFramesPerWait);
        file_ << "wait " << exactNumber(static_cast<float>(static_cast<double>(frames) * kFrameSeconds)) << '\n';
        pendingFrames_ -= frames;
    }
}

void ScenarioRecorder::writeHeldDown() {
    if (!heldDown_) return;
    file_ << "touch down " << exactNumber(heldDown_->x) << ' ' << exactNumber(heldDown_->y) << '\n';
    heldDown_.reset();
}

void ScenarioRecorder::command(std::string_view line) {
    writeHeldDown();
    writeWaits();
    file_ << line << '\n';
    file_.flush();
}

void ScenarioRecorder::touch(std::string_view phase, engine::Vec2 p) {
    // The down wrote out all earlier frames before it was held, so a count of zero means no frame
    // has begun since. The held touch is cleared before tap(), or command() would write it as
    // well.
    if (phase == "up" && heldDown_ && pendingFrames_ == 0 && heldDown_->x == p.x && heldDown_->y == p.y) {
        heldDown_.reset();
        tap(p);
        return;
    }
    if (phase == "down") {
        writeHeldDown();
        writeWaits();
        heldDown_ = p;
        return;
    }
    command("touch " + std::string(phase) + ' ' + exactNumber(p.x) + ' ' + exactNumber(p.y));
}

void ScenarioRecorder::tap(engine::Vec2 p) {
    command("tap " + exactNumber(p.x) + ' ' + exactNumber(p.y));
}

void ScenarioRecorder::comment(std::string_view text) {
    command("# " + std::string(text));
}

void ScenarioRecorder::finish(const std::string& stateHash) {
    writeHeldDown();
    writeWaits();
    file_ << "expect state_hash == \"" << stateHash << "\"\n";
    file_.close();
}
