// Record and replay in the headless host: the recorder's lines, touch points that map back to the
// same pixels, the state hash and what it leaves out, restarts, and a script's header options.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "common/globals.h"
#include "engine/decimal_text.h"
#include "hosts/headless/options.h"
#include "hosts/headless/recorder.h"
#include "hosts/headless/scenario.h"
#include "hosts/headless/session.h"
#include "hosts/headless/state_dump.h"
#include "tests/support/temp_directory.h"

namespace {

using test_support::TempDirectory;

HostOptions optionsIn(const TempDirectory& folder, std::uint32_t seed = 5) {
    HostOptions options;
    options.storePath = folder.file("store.json");
    options.assetDir = FARKLE_ASSET_DIR;
    options.seed = seed;
    return options;
}

void run(HeadlessSession& session, const std::string& text) {
    auto parsed = parseScenario(text);
    ASSERT_TRUE(std::holds_alternative<std::vector<ScenarioCommand>>(parsed))
        << std::get<ScenarioError>(parsed).message;
    std::ostringstream out, err;
    EXPECT_EQ(runScenario(session, std::get<std::vector<ScenarioCommand>>(parsed), out, err), 0) << err.str();
}

// The lines of a recording after its header.
std::vector<std::string> bodyOf(const std::string& path) {
    std::istringstream text(test_support::readFile(path));
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);) {
        if (!line.starts_with("#")) lines.push_back(line);
    }
    return lines;
}

TEST(Recorder, WritesInputInOrderWithTheFramesBetween) {
    TempDirectory folder;
    const auto path = folder.file("r.scn");
    RecordingStart start;
    start.seed = 9;
    start.framePixels = {2160, 1080};
    start.wallClockStartMs = 1234;
    start.offline = true;
    start.store = {{"Chips_Total", "40"}};
    start.source = "a test";
    start.firstCommands = {"ads auto off"};
    auto recorder = ScenarioRecorder::create(path, start);
    ASSERT_NE(recorder, nullptr);
    recorder->touch("down", {10, 20});
    recorder->touch("up", {10, 20});  // the same frame and point: a tap
    recorder->frame();
    recorder->touch("down", {1.5f, 2});
    recorder->frame();
    recorder->frame();
    recorder->touch("move", {3, 4});
    recorder->touch("up", {3, 4});  // a down held over frames stays three lines
    recorder->touch("down", {5, 6});
    recorder->touch("up", {7, 8});  // moved before the up in one frame: not a tap
    for (int i = 0; i < 36001; ++i) recorder->frame();
    recorder->command("back");
    recorder->frame();
    recorder->finish("00000000000000ff");

    const auto text = test_support::readFile(path);
    EXPECT_NE(text.find("#! args: --seed 9 --size 2160x1080 --wall-clock 1234 --offline\n"), std::string::npos);
    EXPECT_NE(text.find("#! store-json: {\"Chips_Total\":\"40\"}\n"), std::string::npos);
    const std::vector<std::string> expected = {
        "ads auto off", "tap 10 20",   "wait 0.016666668", "touch down 1.5 2", "wait 0.033333335",
        "touch move 3 4", "touch up 3 4", "touch down 5 6",  "touch up 7 8",     "wait 600",
        "wait 0.016666668", "back",     "wait 0.016666668", "expect state_hash == \"00000000000000ff\""};
    EXPECT_EQ(bodyOf(path), expected);
}

// A touch written as a design point arrives with exactly the pixels the game heard, at any size: a
// recording window hands the game the pixels of the design point it writes, which stay put through
// another round and are within a hair of the original (at one pixel a point whole pixels are exact).
TEST(Recorder, DesignPointsMapBackToTheSamePixels) {
    TempDirectory folder;
    std::mt19937 random(3);
    for (engine::Size size : {engine::Size{1136, 640}, {1280, 720}, {2160, 1080}, {2048, 1536}, {2400, 1080}}) {
        auto options = optionsIn(folder);
        options.size = size;
        HeadlessSession session(options, nullptr);
        const auto& view = session.engine().view();
        auto throughText = [&](engine::Vec2 pixels) {
            const auto design = designPointOf(view, pixels);
            const float x = engine::parseFloat(exactNumber(design.x)).value_or(0.0f);
            const float y = engine::parseFloat(exactNumber(design.y)).value_or(0.0f);
            return viewPixelsOf(view, {x, y});
        };
        for (int i = 0; i < 500; ++i) {
            engine::Vec2 pixels{std::uniform_real_distribution<float>(0, size.width)(random),
                                std::uniform_real_distribution<float>(0, size.height)(random)};
            const auto quantised = throughText(pixels);
            EXPECT_NEAR(quantised.x, pixels.x, 0.01f);
            EXPECT_NEAR(quantised.y, pixels.y, 0.01f);
            const auto again = throughText(quantised);
            ASSERT_EQ(again.x, quantised.x) << size.width << "x" << size.height;
            ASSERT_EQ(again.y, quantised.y) << size.width << "x" << size.height;
            if (size.width == 1136) {
                // One pixel a point: a window's whole pixels are exact design points.
                const engine::Vec2 whole{std::floor(pixels.x), std::floor(pixels.y)};
                ASSERT_EQ(throughText(whole).x, whole.x);
                ASSERT_EQ(throughText(whole).y, whole.y);
            }
        }
    }
}

const char* kMenuWalk =
    "wait 9\n"
    "tap Play_Button\n"
    "wait 2\n"
    "tap Mode_Button[1]\n"
    "wait 4\n";

TEST(StateHash, LeavesOutTheWallClocksStartAndWhatTheDumpListsSinceTheLastOne) {
    TempDirectory first, second;
    auto a = optionsIn(first);
    a.wallClockStartMs = 1'000'000;
    auto b = optionsIn(second);
    b.wallClockStartMs = 1'800'000'000'000;
    std::string hash;
    {  // one engine at a time
        HeadlessSession one(a, nullptr);
        run(one, kMenuWalk);
        const auto before = one.snapshot(false);
        EXPECT_FALSE(before["sounds"].empty());
        const auto taken = one.snapshot(true);  // sounds and calls emptied: the hash stays
        EXPECT_EQ(one.snapshot(false)["state_hash"], taken["state_hash"]);
        EXPECT_EQ(before["state_hash"], taken["state_hash"]);
        EXPECT_EQ(one.stateHash(), taken["state_hash"].get<std::string>());
        EXPECT_EQ(one.stateHash().size(), 16u);
        EXPECT_EQ(taken["wall_elapsed_ms"], taken["wall_ms"].get<std::int64_t>() - 1'000'000);

        hash = one.stateHash();
    }
    HeadlessSession two(b, nullptr);
    run(two, kMenuWalk);
    EXPECT_EQ(two.stateHash(), hash) << "the same seed and input from another wall-clock start";
}

TEST(StateHash, FollowsTheSeedTheInputAndTheClock) {
    TempDirectory folder;
    auto hashAfter = [&](std::uint32_t seed, const std::string& text) {
        std::filesystem::remove(folder.file("store.json"));
        HeadlessSession session(optionsIn(folder, seed), nullptr);
        run(session, text);
        return session.stateHash();
    };
    const std::string walk = kMenuWalk;
    const auto base = hashAfter(5, walk);
    EXPECT_EQ(hashAfter(5, walk), base);
    EXPECT_NE(hashAfter(6, walk), base) << "another seed";
    const auto withoutTheMode = walk.substr(0, walk.find("tap Mode_Button[1]")) + "wait 4\n";
    EXPECT_NE(hashAfter(5, withoutTheMode), base) << "one tap less";
    EXPECT_NE(hashAfter(5, walk.substr(0, walk.rfind("wait 4")) + "wait 3.9833333\n"), base) << "one frame less";
    EXPECT_NE(hashAfter(5, walk + "clock +1\n"), base) << "the clock moved";
}

// The digest is fixed by the draws alone: every C++ library and processor gives these digests
// (the engine's text form would not: libstdc++ and libc++ write it differently).
TEST(StateHash, TheRandomStateIsTheSameDigestOnEveryLibrary) {
    std::mt19937 random(1);
    EXPECT_EQ(randomStateDigest(random), "2d7ef60154280e5d");
    random.discard(1000);
    EXPECT_EQ(randomStateDigest(random), "de3d229e8071f78b");
    EXPECT_EQ(randomStateDigest(std::mt19937(2)), "2c5850b9cc8a3851");
}

TEST(HeadlessRestart, KeepsTheFlushedStoreAndTheWallClockAndStartsTheGameAgain) {
    TempDirectory folder;
    HeadlessSession session(optionsIn(folder), nullptr);
    run(session, std::string(kMenuWalk) + "clock +7200\n");
    const auto before = session.snapshot(false);
    ASSERT_EQ(before["scene"], "Play_Area");
    Chips_Total = 12345;  // a working value never saved does not survive
    session.restart();
    const auto after = session.snapshot(false);
    EXPECT_EQ(after["scene"], "SplashScreen");
    EXPECT_EQ(after["time"], 0.0);
    EXPECT_EQ(after["wall_ms"], before["wall_ms"]);
    EXPECT_EQ(after["store"]["Chips_Total"], before["store"]["Chips_Total"]);
    EXPECT_EQ(after["globals"]["Chips_Total"].get<int>(), std::stoi(before["store"]["Chips_Total"].get<std::string>()));
    run(session, kMenuWalk);
    EXPECT_EQ(session.snapshot(false)["scene"], "Play_Area");
}

TEST(ScriptHeader, ItsOptionsComeFirstAndTheCommandLineWins) {
    TempDirectory folder;
    const auto script = folder.file("s.scn");
    test_support::writeFile(script,
                            "# recorded\n#! args: --seed 77 --size 2160x1080 --wall-clock 42 --offline\n"
                            "#! store-json: {\"Chips_Total\":\"5\"}\nwait 1\n");
    std::vector<std::string> words = {"farkle", "--headless", "--script", script, "--size", "1280x720"};
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    auto options = parseHostOptions(static_cast<int>(argv.size()), argv.data());
    ASSERT_TRUE(options);
    EXPECT_EQ(options->seed, 77u);
    EXPECT_EQ(options->wallClockStartMs, 42);
    EXPECT_TRUE(options->offline);
    EXPECT_EQ(options->size.width, 1280);
    ASSERT_TRUE(options->startStore);
    EXPECT_EQ(*options->startStore, " {\"Chips_Total\":\"5\"}");
    resolveDefaultPaths(*options, "farkle");
    EXPECT_TRUE(options->storePath.empty()) << "a script with its own store never runs on the player's";
}

}  // namespace
