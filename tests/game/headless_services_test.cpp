// The headless host's services: the scripted host and ad plug-in driven by scenario lines, the
// mediation walking through them, the native methods, and sessions that leave nothing behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "common/globals.h"
#include "engine/scene.h"
#include "hosts/headless/scenario.h"
#include "hosts/headless/session.h"
#include "services/ad_network.h"
#include "services/ad_plugin.h"
#include "services/build_settings.h"
#include "services/comman_bridge.h"
#include "services/host_bridge.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_directory.h"

namespace {

using engine::Json;

// Drives a headless session with scenario lines and direct calls, then compares its JSON snapshot
// and the mediator's status with what should have happened. start() has to come first, since the
// other helpers use the session it builds; bringUpAdPlugins() follows where a test needs ad
// callbacks to arrive. run() parses scenario text and executes it on the same session, so calls
// made in C++ and scenario lines can be mixed freely. state() leaves the recorded calls in place,
// while snapshot(true) empties them.
class HeadlessServices : public ::testing::Test {
  protected:
    // Store path, asset folder and seed are overwritten here; other options, such as offline or
    // configUrl, reach the session as the test set them.
    void start(HostOptions options = {}) {
        options.storePath = (folder.path() / "store.json").string();
        options.assetDir = FARKLE_ASSET_DIR;
        options.seed = 1;
        session = std::make_unique<HeadlessSession>(options, nullptr);
    }

    // What the splash does 3.1 s after start: the plug-ins are set up and the mediator listens.
    void bringUpAdPlugins() {
        CommanBridge::getInstance()->initialiseAdPlugins();
        CommanBridge::getInstance()->registerAdListeners();
        // Drops the calls recorded during set-up, so that a test's plugin_calls list begins with
        // its own request.
        session->snapshot(true);
    }

    // Runs scenario lines; returns what they printed. Every expect in them must hold.
    std::string run(const std::string& text) {
        auto parsed = parseScenario(text);
        // A parse error is reported with ADD_FAILURE because the ASSERT macros return without a
        // value and cannot be used in a function that returns a string.
        if (auto* error = std::get_if<ScenarioError>(&parsed)) {
            ADD_FAILURE() << "line " << error->line << ": " << error->message;
            return {};
        }
        std::ostringstream out, err;
        const int failures = runScenario(*session, std::get<std::vector<ScenarioCommand>>(parsed), out, err);
        EXPECT_EQ(failures, 0) << err.str();
        return out.str();
    }

    Json state() { return session->snapshot(false); }
    // In these tests 0 means that nothing has ended the video yet, 1 that the reward was given,
    // and 2 that the video was closed without one.
    int status() { return AdNetwork::getInstance()->rewardAdStatus; }

    // Declared before the session, hence destroyed after it: the folder still exists while the
    // session shuts down.
    test_support::TempDirectory folder;
    std::unique_ptr<HeadlessSession> session;
};

TEST_F(HeadlessServices, AWatchedAdMobVideoEarnsItsRewardTwoSecondsLater) {
    start();
    bringUpAdPlugins();
    AdNetwork::getInstance()->showRewardAd();
    EXPECT_EQ(state()["plugin_calls"], Json({"admob.available rewarded", "admob.show rewarded"}));
    EXPECT_FLOAT_EQ(state()["music"]["volume"].get<float>(), 0);  // down while the video plays
    // Clears the two calls checked above; otherwise the later comparison would find them in front
    // of the preload.
    session->snapshot(true);

    // The two waits bracket the reward: after 1.9 s the status is still 0, after 2.0 s it is 1.
    session->wait(1.9f);
    EXPECT_EQ(status(), 0);
    session->wait(0.1f);
    EXPECT_EQ(status(), 1);
    // The reward asks for the next video; both dismisses then find the reward and change nothing.
    EXPECT_EQ(state()["plugin_calls"], Json({"admob.preload rewarded"}));
    EXPECT_FLOAT_EQ(state()["music"]["volume"].get<float>(), 0.6f);
    EXPECT_FLOAT_EQ(state()["music"]["effect_volume"].get<float>(), 0.5f) << "as the sound switch has it";
    EXPECT_TRUE(state()["alerts"].empty());
}

TEST_F(HeadlessServices, CallbacksTheScenarioDeliversDecideTheOutcome) {
    struct Case {
        const char* name;
        const char* lines;
        int status;
    };
    // The order of the lines matters. A dismiss with no reward before it gives 2, but after a
    // reward the same two dismisses leave the 1 alone.
    const Case cases[] = {
        {"AdMob closed early", "ads admob willdismiss\nads admob diddismiss\n", 2},
        {"AdMob rewarded then closed", "ads admob reward\nads admob willdismiss\nads admob diddismiss\n", 1},
        {"Unity Ads completed", "ads unity finish completed\n", 1},
        {"Unity Ads skipped", "ads unity finish skipped\n", 1},
        {"Unity Ads failed", "ads unity finish error\n", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        bringUpAdPlugins();
        // Unity Ads first when the case is about Unity Ads.
        if (std::string(c.lines).find("unity") != std::string::npos) run("ads admob unavailable\n");
        // Has to come before the request, or the scripted video would reward itself after two
        // seconds and the case's own lines would decide nothing.
        run("ads auto off\n");
        AdNetwork::getInstance()->showRewardAd();
        // Longer than the two seconds an automatic reward takes, so a status of 0 shows that auto
        // is really off.
        run("wait 3\n");
        EXPECT_EQ(status(), 0) << "with auto off nothing ends the video by itself";
        run(c.lines);
        EXPECT_EQ(status(), c.status);
        EXPECT_TRUE(state()["alerts"].empty()) << "no network failed: no alert";
        // start() builds the new session before the pointer lets go of an old one. Ending the old
        // one here keeps its shutdown from running after the next session's set-up.
        session.reset();
    }
}

TEST_F(HeadlessServices, AVideoClosedByTheScenarioEarnsNothingLater) {
    start();
    bringUpAdPlugins();
    AdNetwork::getInstance()->showRewardAd();
    // Closed at 0.5 s, then run on to 3.5 s, past the moment the reward would have come. The
    // status must stay 2 and not turn into 1.
    run("wait 0.5\nads admob willdismiss\nads admob diddismiss\nwait 3\n");
    EXPECT_EQ(status(), 2);

    // The next request starts again from the first entry, and this time the video is watched.
    AdNetwork::getInstance()->showRewardAd();
    // The index stands one past the entry being shown: 1 means the first entry was used again,
    // where carrying on from the last request would give 2.
    EXPECT_EQ(AdNetwork::getInstance()->rewardAdIndex, 1u);
    run("wait 2\n");
    EXPECT_EQ(status(), 1);
}

TEST_F(HeadlessServices, UnityNotReadyHandsTheRequestToAdMob) {
    start();
    bringUpAdPlugins();
    rewardAdSequence = {"UNITY", "ADMOB"};
    run("ads unity unready\n");
    AdNetwork::getInstance()->showRewardAd();
    // Unity Ads is asked whether it is ready and never told to show; the request then moves to the
    // second entry, which leaves the index at 2.
    EXPECT_EQ(state()["plugin_calls"],
              Json({"unity.ready rewardedVideo", "admob.available rewarded", "admob.show rewarded"}));
    EXPECT_EQ(AdNetwork::getInstance()->rewardAdIndex, 2u);
    run("wait 2\nexpect AdNetwork.rewardAdStatus == 1\n");
}

TEST_F(HeadlessServices, CallbacksBeforeTheMediatorListensAreLost) {
    start();
    test_support::LogCapture log;
    AdNetwork::getInstance()->showRewardAd();  // shown, but no listener was registered
    // Runs past the two-second mark at which the reward is delivered. With nobody listening the
    // status stays 0, and the log line is what tells of the loss.
    run("wait 2.5\n");
    EXPECT_EQ(status(), 0);
    EXPECT_NE(std::find(log.lines.begin(), log.lines.end(),
                        "scripted ad plug-in: no AdMob listener yet; the callback is lost"),
              log.lines.end());
}

TEST_F(HeadlessServices, TheHostAnswersAsTheScenarioSays) {
    start();
    auto* bridge = CommanBridge::getInstance();
    EXPECT_TRUE(bridge->isInternetConnected());
    run("host isConnected false\n");
    EXPECT_FALSE(bridge->isInternetConnected());
    run("host isConnected true\nhost missing isConnected\n");
    EXPECT_FALSE(bridge->isInternetConnected()) << "a missing method counts as false";
    run("host isConnected true\n");
    EXPECT_TRUE(bridge->isInternetConnected()) << "an answer brings the method back";

    bridge->showExitDialog();
    run("host missing showNetworkErrorMessage\n");
    bridge->showMoreApps();  // connected: opens the page, asks nothing more of the host
    run("host isConnected false\n");
    bridge->showMoreApps();  // not connected: the network message, which this host lacks
    // Calls are recorded even when the host lacks the method. The list reads: four connection
    // checks, the exit dialog, one check for the connected showMoreApps(), then a check and the
    // network message for the unconnected one. Only the connected call adds a link.
    EXPECT_EQ(state()["host_calls"],
              Json({"isConnected", "isConnected", "isConnected", "isConnected", "showExitPop", "isConnected",
                    "isConnected", "showNetworkErrorMessage"}));
    EXPECT_EQ(state()["links"].size(), 1u);
}

// The option alone decides the answer; no scenario line is run.
TEST_F(HeadlessServices, OfflineMeansTheHostIsNotConnected) {
    HostOptions options;
    options.offline = true;
    start(options);
    EXPECT_FALSE(CommanBridge::getInstance()->isInternetConnected());
}

TEST_F(HeadlessServices, NativeTextsArePrintedButNeverLogged) {
    start();
    test_support::LogCapture log;
    const std::string printed = run("native initScaleVal\nnative initStartApp\n");
    const std::string key = build_settings::appLovinSdkKey;
    // A key of the wrong length stops the test here, before the log is searched for it.
    ASSERT_EQ(key.size(), 86u);
    EXPECT_EQ(key.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_"),
              std::string::npos);
    EXPECT_EQ(printed, key + "\n" + build_settings::startAppId + "\n");
    // Searches inside each line, so a key embedded in a longer message is found too.
    for (const auto& line : log.lines) EXPECT_EQ(line.find(key), std::string::npos) << line;
    EXPECT_TRUE(state()["stdout_lines"].empty()) << "the scenario's own output is not the library's";
}

TEST_F(HeadlessServices, EachSessionStartsAsAFreshProcess) {
    start();
    run("host isConnected false\nads admob unavailable\nnative rewardAdSuccessCallback\n");
    Which_Mode = 3;  // a global that launch does not set
    // Makes the next check mean something: the mediator existed, so finding none after the reset
    // shows that ending the session removed it.
    ASSERT_NE(AdNetwork::existing(), nullptr);
    session.reset();
    EXPECT_EQ(AdNetwork::existing(), nullptr);
    EXPECT_FALSE(callHost(HostMethod::isConnected)) << "no host is left installed";
    EXPECT_FALSE(adPlugin().isAdMobAvailable("rewarded")) << "no plug-in is left installed";

    start();
    EXPECT_TRUE(CommanBridge::getInstance()->isInternetConnected());
    EXPECT_TRUE(adPlugin().isAdMobAvailable("rewarded"));
    EXPECT_EQ(Which_Mode, 1);
    const Json dump = state();
    EXPECT_FALSE(dump.contains("AdNetwork")) << "dumps never create the mediator";
    // The one entry is the connection check made a few lines up; the first session's calls did not
    // carry over.
    EXPECT_EQ(dump["host_calls"], Json({"isConnected"}));
}

TEST_F(HeadlessServices, TheConfigurationServerIsTheSessionsOnly) {
    const std::string before = AdNetwork::configServer();
    HostOptions options;
    // A port on this machine where the request is expected to fail, so the test needs no outside
    // network.
    options.configUrl = "https://127.0.0.1:1";
    start(options);
    EXPECT_EQ(AdNetwork::configServer(), "https://127.0.0.1:1");
    AdNetwork::getInstance();
    // The output is read only once settle() reports that the session has come to rest; read
    // earlier, the failure might not be there yet.
    EXPECT_TRUE(session->settle());
    EXPECT_EQ(state()["stdout_lines"], Json({"Failed"}));
    session.reset();
    EXPECT_EQ(AdNetwork::configServer(), before);
}

// A screen pushed over the table, as the economy screens are pushed over their opener.
class Pushed_Screen : public engine::Layer {
  public:
    // The scenario compares `scene` with this text, and dumpState() files its members under the
    // same word.
    std::string_view typeName() const override { return "Pushed_Screen"; }
    void dumpState(Json& out) const override { out["Pushed_Screen"] = {{"Field", 7}}; }
};

TEST_F(HeadlessServices, TheDumpHoldsEveryScreenOnTheStackAndTheWallClock) {
    start();
    run("wait 1\n");
    // Taken before the push, as the list of keys that the later dump must still hold. Only the
    // keys are compared, since values may change as time runs.
    const Json under = state();  // with the running screen's own members
    auto scene = engine::Scene::create();
    scene->addChild(std::make_unique<Pushed_Screen>());
    session->engine().director().pushScene(std::move(scene));
    const std::int64_t before = state()["wall_ms"];
    run("wait 0.5\nclock +60\n"
        "expect scene == \"Pushed_Screen\"\n"
        "expect Pushed_Screen.Field == 7\n");
    const Json dump = state();
    for (const auto& [key, value] : under.items()) {
        EXPECT_TRUE(dump.contains(key)) << key << ": the screen under the pushed one is dumped too";
    }
    // Half a second of frames plus the 60 s clock step makes 60500 ms; the 20 ms allow for the
    // wait being made of whole frames.
    EXPECT_NEAR(dump["wall_ms"].get<double>() - static_cast<double>(before), 60500, 20);
}

// Needs no session: parsing only turns text into commands, and nothing is executed.
TEST_F(HeadlessServices, ServiceLinesParseAndBadOnesAreRefused) {
    auto parsed = parseScenario(
        "host isConnected false\nhost missing showExitPop\nnative volumeOff\n"
        "ads   unity   finish  skipped\nsettle\n");
    ASSERT_TRUE(std::holds_alternative<std::vector<ScenarioCommand>>(parsed));
    const auto& commands = std::get<std::vector<ScenarioCommand>>(parsed);
    ASSERT_EQ(commands.size(), 5u);
    EXPECT_EQ(commands[0].kind, ScenarioCommand::Kind::HostAnswer);
    EXPECT_EQ(commands[0].hostMethod, HostMethod::isConnected);
    EXPECT_FALSE(commands[0].answer);
    EXPECT_EQ(commands[1].kind, ScenarioCommand::Kind::HostMissing);
    EXPECT_EQ(commands[1].hostMethod, HostMethod::showExitPop);
    EXPECT_EQ(commands[2].text, "volumeOff");
    EXPECT_EQ(commands[3].ads, ScriptedAdPlugin::Instruction::UnitySkipped);
    EXPECT_EQ(commands[4].kind, ScenarioCommand::Kind::Settle);

    // Covers an answer that is neither true nor false, an answer for a method that takes none,
    // wrong letter case, unknown names, absent arguments and words left over at the end.
    const char* refused[] = {
        "host isConnected maybe\n",
        "host showExitPop true\n",
        "host isconnected true\n",
        "host missing\n",
        "host missing nothing\n",
        "native\n",
        "native volumeUp\n",
        "ads admob\n",
        "ads unity finish\n",
        "ads auto maybe\n",
        "settle now\n",
        "ads admob reward now\n",
    };
    for (const char* line : refused) {
        auto result = parseScenario(line);
        auto* error = std::get_if<ScenarioError>(&result);
        // Stops before the pointer is used if a line was accepted, and names that line.
        ASSERT_NE(error, nullptr) << line;
        EXPECT_EQ(error->line, 1) << line;
    }
}

}  // namespace
