/*
 * Turns one set of options into one run and its exit code. The script is parsed, the store chosen
 * and filled, the seed settled and the offscreen target made before any session exists. A balance
 * run then goes its own way; otherwise a single session plays the script, the autoplay games and
 * the soak in that order, so each starts from the state the one before left. A recorder, when
 * there is one, is attached before the script and closed with the final state hash, and the
 * screenshot comes last.
 */
#include "hosts/headless/headless_host.h"

#include <cstdlib>

#include <cstdio>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>

#include "engine/json.h"
#include "engine/store.h"
#include "hosts/headless/autoplay.h"
#include "hosts/headless/balance.h"
#include "hosts/headless/recorder.h"
#include "hosts/headless/scenario.h"
#include "hosts/headless/screenshot.h"
#include "hosts/headless/session.h"
#include "hosts/headless/soak.h"

namespace {

// No value means the file could not be opened; an empty file gives an empty text.
std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A store made for one run: "store.json" in a folder of its own (absent until the first flush, so
// the run starts from an empty store), removed with the folder when the run ends.
class TemporaryStore {
public:
    TemporaryStore() {
        std::string pattern = (std::filesystem::temp_directory_path() / "farkle-store-XXXXXX").string();
        // mkdtemp fills in the X's in place and creates the folder. On failure both strings stay
        // empty, which the caller sees as an empty path.
        if (mkdtemp(pattern.data())) {
            folder_ = pattern;
            path_ = (std::filesystem::path(folder_) / "store.json").string();
        }
    }
    ~TemporaryStore() {
        if (folder_.empty()) return;
        // The error code form keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    TemporaryStore(const TemporaryStore&) = delete;
    TemporaryStore& operator=(const TemporaryStore&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string folder_;
    std::string path_;
};

// Writes the store a script starts from ("#! store-json:") into `path`, replacing what was there.
bool writeStartStore(const std::string& json, const std::string& path) {
    auto parsed = engine::parseJson(json);
    if (!parsed || !parsed->is_object()) {
        std::fprintf(stderr, "farkle: the script's store-json line is not a JSON object\n");
        return false;
    }
    std::error_code ec;
    // Removed before the store is opened on this path, so that no key of an earlier file can carry
    // over into the new one.
    std::filesystem::remove(path, ec);
    engine::FileStore store(path);
    for (const auto& [key, value] : parsed->items()) {
        // A JSON string is stored as its bare text; anything else as its JSON text, so the number
        // 500 becomes "500".
        store.setString(key, value.is_string() ? value.get<std::string>() : value.dump());
    }
    return store.flush();
}

}  // namespace

int runHeadless(const HostOptions& given) {
    // A copy, because the store path, the seed and the record path may be filled in below and
    // later steps read them from here.
    HostOptions options = given;
    std::vector<ScenarioCommand> commands;
    if (!options.scriptPath.empty()) {
        auto text = readFile(options.scriptPath);
        if (!text) {
            std::fprintf(stderr, "farkle: cannot read script '%s'\n", options.scriptPath.c_str());
            return 2;
        }
        auto parsed = parseScenario(*text);
        if (auto* error = std::get_if<ScenarioError>(&parsed)) {
            std::fprintf(stderr, "%s:%d: %s\n", options.scriptPath.c_str(), error->line, error->message.c_str());
            return 2;
        }
        commands = std::get<std::vector<ScenarioCommand>>(std::move(parsed));
    }
    const bool restarts = std::any_of(commands.begin(), commands.end(), [](const ScenarioCommand& c) {
        return c.kind == ScenarioCommand::Kind::Restart;
    });
    // Checked before a store or a recording is made, so a refused run leaves no files behind. A
    // soak is refused too, whether or not the script restarts.
    if (!options.screenshotPath.empty() && (restarts || options.soakEvents > 0)) {
        std::fprintf(stderr, "farkle: a screenshot cannot follow a restart (the renderer goes with the process)\n");
        return 2;
    }

    // Without --store the run starts from nothing (or the script's store) in a file of its own.
    std::optional<TemporaryStore> temporaryStore;
    if (options.storePath.empty()) {
        temporaryStore.emplace();
        options.storePath = temporaryStore->path();
        if (options.storePath.empty()) {
            std::fprintf(stderr, "farkle: cannot make a temporary store\n");
            return 2;
        }
    }
    // Needs the final store path, so it follows the choice above. When a store path was given as
    // well, the file there is replaced.
    if (options.startStore && !writeStartStore(*options.startStore, options.storePath)) {
        std::fprintf(stderr, "farkle: cannot set up the script's store\n");
        return 2;
    }
    // A recording, and a soak that keeps its events for replay, always carry a seed.
    if (!options.seed && (!options.recordPath.empty() || options.soakEvents > 0)) {
        // Kept in the options so that the session, the recording and the soak all use the same
        // number.
        options.seed = std::random_device{}();
    }
    // A soak always records; the scenario stays only when it found a fault or was asked for.
    const bool keepRecording = !options.recordPath.empty();
    // keepRecording is read before this fills the path in; afterwards a default name could not be
    // told from one asked for. Seed 42 gives "soak-42.scn".
    if (options.soakEvents > 0 && options.recordPath.empty()) {
        options.recordPath = "soak-" + std::to_string(*options.seed) + ".scn";
    }

    // Declared before the session, and so destroyed after it: the target outlives the renderer the
    // session takes over.
    std::unique_ptr<OffscreenTarget> offscreen;
    std::unique_ptr<engine::Renderer> renderer;
    if (!options.screenshotPath.empty()) {
        offscreen = OffscreenTarget::create(options.size);
        if (!offscreen) {
            std::fprintf(stderr, "farkle: offscreen rendering is not available; no screenshot\n");
            return 1;
        }
        renderer = offscreen->makeRenderer(options.drawEveryFrame);
    }

    // Returns before a session is made, so script commands, autoplay and soak do not run on this
    // path.
    if (options.balanceGames > 0) return runBalance(options);

    HeadlessSession session(options, std::move(renderer));
    std::unique_ptr<ScenarioRecorder> recorder;
    if (!options.recordPath.empty()) {
        RecordingStart start;
        // The seed is present here: a record path, given or made up for a soak, had one drawn
        // above.
        start.seed = *options.seed;
        start.framePixels = options.size;
        start.wallClockStartMs = session.wallClockStartMs();
        start.offline = options.offline;
        start.store = session.startStore();
        start.source = "the farkle headless host";
        recorder = ScenarioRecorder::create(options.recordPath, start);
        if (!recorder) return 2;
        // Attached before the first command runs, so that the recording covers the script as well.
        session.setRecorder(recorder.get());
    }
    int failures = runScenario(session, commands, std::cout, std::cerr);
    if (options.autoplayGames > 0) {
        const AutoplayChoice choice{options.autoplayMode, options.autoplayLevel, options.autoplayRow,
                                    options.autoplayEarn, options.autoplayVerify, options.autoplayOptimal};
        auto summary = runAutoplay(session, options.autoplayGames, choice);
        summary["state_hash"] = session.stateHash();
        std::cout << summary.dump() << std::endl;
    }
    bool soakFailed = false;
    if (options.soakEvents > 0) {
        auto report = runSoak(session, options.soakEvents, *options.seed);
        std::cout << report.summary.dump() << std::endl;
        soakFailed = !report.failure.empty();
        if (soakFailed) {
            ++failures;
            std::fprintf(stderr, "farkle: soak failed: %s\nreplay: farkle --headless --script %s\n",
                         report.failure.c_str(), options.recordPath.c_str());
        }
    }
    if (recorder) {
        // The hash is taken after the last step, as the end state a replay can be compared with.
        // The session then drops its pointer, since the recorder is destroyed first.
        recorder->finish(session.stateHash());
        session.setRecorder(nullptr);
        // The file goes only after a soak that passed and whose recording nobody asked for.
        if (options.soakEvents > 0 && !soakFailed && !keepRecording) {
            std::error_code ec;
            std::filesystem::remove(options.recordPath, ec);
        }
    }
    if (offscreen && !offscreen->capture(session.engine(), options.screenshotPath)) {
        std::fprintf(stderr, "farkle: could not write the screenshot '%s'\n", options.screenshotPath.c_str());
        return 1;
    }
    // The count is folded into 0 or 1, because an exit status keeps only its low eight bits: 256
    // failures returned as they are would read as success.
    return failures == 0 ? 0 : 1;
}
