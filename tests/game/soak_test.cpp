// The soak monkey: a short run over every screen keeps every invariant and replays exactly from
// its recording, and the invariants notice the faults they are there for.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "common/globals.h"
#include "hosts/headless/options.h"
#include "hosts/headless/recorder.h"
#include "hosts/headless/scenario.h"
#include "hosts/headless/session.h"
#include "hosts/headless/soak.h"
#include "tests/support/temp_directory.h"

namespace {

using test_support::TempDirectory;

// The parameter is the seed, which drives both the session and the monkey's choice of events.
class Soak : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(Soak, ShortRunKeepsEveryInvariantAndReplaysFromItsRecording) {
    const std::uint32_t seed = GetParam();
    TempDirectory folder;
    const auto recording = folder.file("soak.scn");
    std::string hash;
    {
        // The inner block ends the recorded session before the replay builds its own. Both work on
        // the same game globals, so they must not be alive together; only the hash and the files
        // outlive the block.
        HostOptions options;
        options.storePath = folder.file("store.json");
        options.assetDir = FARKLE_ASSET_DIR;
        options.seed = seed;
        HeadlessSession session(options, nullptr);
        RecordingStart start;
        start.seed = seed;
        // The clock and the store are read before the first event, because the replay has to begin
        // from exactly this state.
        start.wallClockStartMs = session.wallClockStartMs();
        start.store = session.startStore();
        start.source = "the soak test";
        auto recorder = ScenarioRecorder::create(recording, start);
        ASSERT_NE(recorder, nullptr);
        session.setRecorder(recorder.get());
        const auto report = runSoak(session, 3000, seed);
        EXPECT_EQ(report.failure, "") << report.summary.dump();
        EXPECT_EQ(report.summary["soak_events"], 3000);
        // The run went beyond the first screens.
        EXPECT_TRUE(report.summary["screens"].contains("Play_Area")) << report.summary.dump();
        EXPECT_TRUE(report.summary["screens"].contains("Mode_Selection")) << report.summary.dump();
        // The hash is taken after the last event. It goes into the recording through finish and is
        // also kept for the comparison at the end of the test.
        hash = session.stateHash();
        recorder->finish(hash);
    }

    // The replay: the options from the script's header, a fresh store as the recording began with.
    std::vector<std::string> words = {"farkle", "--headless", "--script", recording, "--store",
                                      folder.file("replay.json"), "--assets", FARKLE_ASSET_DIR};
    // The pointers lead into the strings of words, so words must not change or grow while argv is
    // in use.
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    auto options = parseHostOptions(static_cast<int>(argv.size()), argv.data());
    ASSERT_TRUE(options);
    // No seed is among the words, so a match proves that it was read from the script's header.
    EXPECT_EQ(options->seed, seed);
    auto parsed = parseScenario(test_support::readFile(recording));
    ASSERT_TRUE(std::holds_alternative<std::vector<ScenarioCommand>>(parsed));
    HeadlessSession replay(*options, nullptr);
    std::ostringstream out, err;
    EXPECT_EQ(runScenario(replay, std::get<std::vector<ScenarioCommand>>(parsed), out, err), 0) << err.str();
    EXPECT_EQ(replay.stateHash(), hash);
}

INSTANTIATE_TEST_SUITE_P(Seeds, Soak, ::testing::Values(1u, 2u));

TEST(SoakInvariants, NoticeWhatTheyAreThereFor) {
    TempDirectory folder;
    HostOptions options;
    options.storePath = folder.file("store.json");
    options.assetDir = FARKLE_ASSET_DIR;
    options.seed = 1;
    HeadlessSession session(options, nullptr);
    // The session has to be steady and sound before any fault is made; otherwise a case could pass
    // on a message that was there already.
    session.wait(4);
    ASSERT_EQ(checkSteadyInvariants(session), "");

    struct Case {
        const char* fault;
        // A plain function pointer is enough, as the lambdas capture nothing and change globals or
        // the session they are given.
        void (*make)(HeadlessSession&);
        const char* named;  // in the message
    };
    // The saved chips are broken in the store alone while the global stays good, so the check has
    // to look at both. A reward or spin timer is sound only when its end and its duration are both
    // set or both 0.
    const Case cases[] = {
        {"chips below 0", [](HeadlessSession&) { Chips_Total = -1; }, "Chips_Total"},
        {"powers below 0", [](HeadlessSession&) { Power_Total = -2; }, "Power_Total"},
        {"saved chips below 0", [](HeadlessSession& s) { s.engine().store().setInt("Chips_Total", -5); }, "saved"},
        {"a reward timer with an end and no duration", [](HeadlessSession&) { nextRewardAdTime = 99; }, "reward"},
        {"a spin timer with a duration and no end", [](HeadlessSession&) { nextSpinSeconds = 3600000; }, "spin"},
    };
    for (const auto& c : cases) {
        const int chips = Chips_Total, powers = Power_Total;
        // The saved balance is read and put back as text, the form in which the store keeps
        // numbers.
        const auto savedChips = session.engine().store().getString("Chips_Total");
        c.make(session);
        const auto broken = checkSteadyInvariants(session);
        EXPECT_NE(broken.find(c.named), std::string::npos) << c.fault << ": " << broken;
        Chips_Total = chips;
        Power_Total = powers;
        session.engine().store().setString("Chips_Total", savedChips);
        nextRewardAdTime = nextSpinSeconds = 0;
        // An assertion, because a fault left over from one case would blur the message of the
        // next.
        ASSERT_EQ(checkSteadyInvariants(session), "") << "after " << c.fault;
    }
}

}  // namespace
