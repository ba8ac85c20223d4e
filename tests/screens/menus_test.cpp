// The menu screens through real frames, touches and the back key, with a recording host and ad
// plug-in: the splash's timing of the ad services, the home screen's back key during its lock, the
// stake rules of the level screen, and the spin countdown of the mode screen as the wall clock moves.
#include <algorithm>
#include <string>
#include <vector>

#include "common/saved_keys.h"
#include "screens/level_screen.h"
#include "services/ad_network.h"
#include "services/ad_plugin.h"
#include "services/host_bridge.h"
#include "table/stake.h"
#include "tests/game/game_fixture.h"

namespace {

using engine::Json;

class RecordingHost : public HostBridge {
  public:
    explicit RecordingHost(std::vector<std::string>& calls) : calls_(calls) {}
    HostAnswer call(HostMethod method) override {
        calls_.emplace_back(hostMethodName(method));
        return {true, method == HostMethod::isConnected};
    }

  private:
    std::vector<std::string>& calls_;
};

class RecordingPlugin : public AdPlugin {
  public:
    explicit RecordingPlugin(std::vector<std::string>& calls) : calls_(calls) {}
    void initialiseAdMob() override { calls_.push_back("admob.initialise"); }
    void initialiseUnity() override { calls_.push_back("unity.initialise"); }
    void setAdMobListener(AdPluginListener*) override { calls_.push_back("admob.listener"); }
    void setUnityListener(AdPluginListener*) override { calls_.push_back("unity.listener"); }
    void preloadAdMob(const std::string& p) override { calls_.push_back("admob.preload " + p); }
    bool isAdMobAvailable(const std::string&) override { return false; }
    void showAdMob(const std::string&) override {}
    bool isUnityReady(const std::string&) override { return false; }
    void showUnity(const std::string&) override {}

  private:
    std::vector<std::string>& calls_;
};

class Menus : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        AdNetwork::destroyInstance();
        setHostBridge(std::make_unique<RecordingHost>(hostCalls));
        setAdPlugin(std::make_unique<RecordingPlugin>(pluginCalls));
    }
    void TearDown() override {
        setHostBridge(nullptr);
        setAdPlugin(nullptr);
        AdNetwork::destroyInstance();
        GameFixture::TearDown();
    }

    std::string screen() const {
        auto* scene = engine_->director().runningScene();
        return scene && !scene->children().empty() ? std::string(scene->children().front()->typeName()) : "";
    }

    Json dumped(const char* screenName) const {
        Json out = Json::object();
        for (auto* child : engine_->director().runningScene()->children()) child->dumpState(out);
        return out[screenName];
    }

    // From the splash to the mode screen, through the real taps.
    void goToModeSelection() {
        wait(9.1f);
        ASSERT_TRUE(tap("Play_Button"));
        wait(2.6f);
        ASSERT_EQ(screen(), "Mode_Selection");
    }

    std::vector<std::string> hostCalls;
    std::vector<std::string> pluginCalls;
};

TEST_F(Menus, TheSplashCreatesTheMediatorAtOneSecondAndSetsThePluginsUpBeforeHome) {
    launchToSplash({});
    wait(0.95f);
    EXPECT_EQ(AdNetwork::existing(), nullptr);
    wait(0.1f);
    EXPECT_NE(AdNetwork::existing(), nullptr);
    EXPECT_TRUE(pluginCalls.empty());
    wait(2.0f);
    EXPECT_EQ(screen(), "SplashScreen");
    EXPECT_TRUE(pluginCalls.empty());
    wait(0.1f);
    EXPECT_EQ(screen(), "Main_Scrren");
    ASSERT_GE(pluginCalls.size(), 4u);
    // First the plug-ins are initialised, then the mediator listens and preloads.
    EXPECT_EQ(pluginCalls[0], "admob.initialise");
    EXPECT_EQ(pluginCalls[1], "unity.initialise");
    EXPECT_NE(std::find(pluginCalls.begin(), pluginCalls.end(), "admob.preload rewarded"), pluginCalls.end());
    EXPECT_EQ(audio_->music(), "bg_music.mp3");
    EXPECT_TRUE(audio_->musicLooping());
}

TEST_F(Menus, TheHomeScreensBackKeyAsksTheHostAtOnceWhileTapsWait) {
    launchToSplash({});
    wait(3.2f);
    ASSERT_EQ(screen(), "Main_Scrren");
    back();
    EXPECT_EQ(hostCalls, std::vector<std::string>{"showExitPop"});
    ASSERT_TRUE(tap("More_Games_Button"));
    EXPECT_EQ(dumped("Main_Scrren")["Chosen_Action"], 0);
    wait(5.5f);
    ASSERT_TRUE(tap("More_Games_Button"));
    EXPECT_EQ(dumped("Main_Scrren")["Chosen_Action"], 2);
    // The store page opens when the host says the device is online.
    EXPECT_EQ(hostCalls, (std::vector<std::string>{"showExitPop", "isConnected"}));
    back();
    EXPECT_EQ(hostCalls.back(), "showExitPop");
    EXPECT_EQ(screen(), "Main_Scrren");
}

TEST(LevelScreenRules, ALevelTapKeepsTheStakeWithinRowsTwoToFifteen) {
    resetGlobalsToLoadValues();
    struct Case {
        int stake, level, row;
    };
    const Case cases[] = {
        {500, 4, 4},    // level 1's highest row to level 4
        {500, 1, 15},   // back: rows above 15 are never chosen
        {50, 1, 5},     // level 4's lowest stake on level 1
        {10, 4, 1},     // below level 4's row-2 stake
        {25, 2, 1},     // below level 2's row-2 stake of 50
        {50, 2, 2},     // exactly the row-2 stake
        {3000, 2, 15},  // rows 15 and 16 of level 2 hold the same 3000
        {10000, 4, 15},
        {99, 1, 9},     // between rows: the highest row at most the stake
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Level_Screen::rowForLevel(c.stake, c.level), c.row) << c.stake << " on level " << c.level;
    }
}

TEST(LevelScreenRules, TheKnobAndTheDragRowFollowTheirFormulas) {
    resetGlobalsToLoadValues();
    EXPECT_EQ(Level_Screen::knobXForRow(1, 1), 370);
    EXPECT_EQ(Level_Screen::knobXForRow(15, 1), 650);
    EXPECT_EQ(Level_Screen::knobXForRow(18, 1), 710);
    EXPECT_EQ(Level_Screen::knobXForRow(16, 2), 700);  // a tap's row 16 stops short of the end
    struct Case {
        float x;
        int level, row;
    };
    const Case cases[] = {
        {100, 1, 1},  {369.9f, 1, 1}, {370, 1, 1},   {371, 1, 1},   {720, 1, 18},  {700, 1, 17},
        {690, 1, 17}, {680, 1, 16}, {440, 1, 4},    {730, 1, 18},  {730.1f, 1, 18}, {2000, 3, 16}, {730, 2, 16},
        {696.25f, 2, 15}, {685, 2, 15}, {415, 2, 3},  {550, 1, 10},  {570, 1, 11},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Level_Screen::rowForDrag(c.x, c.level), c.row) << "x " << c.x << " on level " << c.level;
    }
    EXPECT_EQ(winFor(10000, 4), 300000);
    EXPECT_EQ(winFor(30, 1), 75);
    EXPECT_EQ(winFor(25, 1), 62);  // 62.5 in whole chips
    EXPECT_EQ(Level_Screen::stakeAt(19, 1), 0);
}

TEST_F(Menus, TheSpinCountdownRunsOnTheModeScreenAndEndsThere) {
    // A spin timer with 30 s left, saved as the wheel leaves it.
    const std::int64_t now = 1'700'000'000'000;
    launchToSplash({{"isGameLaunchFirstTime", "true"},
                    {"isMusicOn", "true"},
                    {"isSoundOn", "true"},
                    {"Chips_Total", "100"},
                    {"isSpinEnable", "false"},
                    {"nextSpinSeconds", "3600000"},
                    {"nextSpinTime", std::to_string(now + 9'000 + 30'000)}});
    goToModeSelection();
    auto mode = dumped("Mode_Selection");
    EXPECT_TRUE(mode["Spin_Countdown_Panel"]["visible"].get<bool>());
    const auto first = mode["Spin_Countdown"]["text"].get<std::string>();
    EXPECT_EQ(first.substr(0, 6), "00:00:");
    // Written every frame while the timer runs, without a flush of its own.
    const int flushes = store_->flushCount();
    wait(0.5f);
    EXPECT_EQ(store_->flushCount(), flushes);
    EXPECT_EQ(store_->getString(saved_key::isSpinEnable), "false");
    clock_->advanceMs(60'000);
    wait(2 * kFrame);
    mode = dumped("Mode_Selection");
    EXPECT_TRUE(isSpinEnable);
    EXPECT_EQ(store_->getString(saved_key::isSpinEnable), "true");
    EXPECT_GT(store_->flushCount(), flushes);
    EXPECT_EQ(store_->getString(saved_key::nextSpinTime), "0");
    EXPECT_FALSE(mode["Spin_Countdown_Panel"]["visible"].get<bool>());
    EXPECT_EQ(mode["Spin_Countdown"]["text"], "");
}

// Two fingers down in one event: the mode screen, as every other screen, answers the first.
TEST_F(Menus, TheModeScreenTakesTheFirstTouchOfAMultiTouchEvent) {
    launchToSplash({});
    goToModeSelection();
    wait(1.1f);
    auto* chips = visibleNamed("Chips_Button");
    ASSERT_NE(chips, nullptr);
    const auto size = chips->contentSize();
    const auto first = chips->convertToWorldSpace({size.width / 2, size.height / 2});
    const engine::Vec2 second{568, 250};  // the bare background between the mode cards and the grass
    const auto& view = engine_->view();
    auto raw = [&](int id, engine::Vec2 p) {
        engine::RawTouch touch;
        touch.id = id;
        touch.pixels = {p.x * view.scaleX(), view.frameSize().height - p.y * view.scaleY()};
        return touch;
    };
    engine_->touchesBegan({raw(0, first), raw(1, second)});
    engine_->touchesEnded({raw(0, first), raw(1, second)});
    wait(0.1f);
    EXPECT_EQ(screen(), "Shop_Screen");
}

}  // namespace
