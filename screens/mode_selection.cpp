// Mode selection: creation, the buttons, the refresh after a pushed screen, the back key and the
// per-frame countdowns.
#include "screens/mode_selection.h"

#include "app/button_actions.h"
#include "app/globals.h"
#include "app/saved_keys.h"
#include "engine/action.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "screens/screen_nodes.h"
#include "services/comman_bridge.h"

namespace {

// Every press locks the screen's touches for this long; so does its creation.
constexpr float kPressLock = 1.0f;
constexpr float kFadeSeconds = 0.5f;
const engine::Vec2 kModeButtonPos[3] = {{195, 470}, {555, 470}, {915, 470}};

std::string countText(int n) {
    return std::to_string(n);
}

engine::Label* addCountdownText(engine::Node* parent, const std::string& text, float size, engine::Vec2 at,
                                const std::string& name) {
    auto* label = screens::addLabel(parent, text, size, at, name);
    label->setTextColor(screens::kBrown);
    label->enableBold();
    return label;
}

}  // namespace

std::unique_ptr<engine::Scene> Mode_Selection::createScene() {
    auto scene = engine::Scene::create();
    auto layer = std::make_unique<Mode_Selection>();
    if (layer->init()) scene->addChild(std::move(layer));
    return scene;
}

bool Mode_Selection::init() {
    Offer_Text[1] = "Watch rewarded ads and get 100 chips FREE!";
    Offer_Text[2] = "Watch rewarded ads and get 1 spin FREE!";
    Offer_Text[3] = "Watch rewarded ads to reduce 1 hour time!";

    auto touch = std::make_unique<engine::TouchListener>();
    touch->onTouchesBegan = [this](const std::vector<engine::Touch>& t) { onTouchesBegan(t); };
    Touch_Listener = addTouchListener(std::move(touch));
    auto key = std::make_unique<engine::KeyListener>();
    key->onKeyReleased = [this](engine::KeyCode code) { onKeyReleased(code); };
    Key_Listener = addKeyListener(std::move(key));

    buildNodes();
    setToucheOff(kPressLock);
    scheduleUpdate();
    return true;
}

// All at one depth, in this order: later nodes draw over earlier ones.
void Mode_Selection::buildNodes() {
    using namespace screens;
    using namespace engine::act;
    Background = addSprite(this, "Level_Bg.png", viewCentre(), "Background");
    Background->setScale(BackgroundScale);
    for (int m = 1; m <= 3; ++m) {
        const auto at = kModeButtonPos[m - 1];
        Mode_Button[m - 1] = addSprite(this, "Mode_Level_" + std::to_string(m) + "_1.png", viewPoint(at.x, at.y),
                                       indexedName("Mode_Button", m));
    }
    Grass_Up = addSprite(this, "Level_grass_up.png", viewPoint(568, 562), "Grass_Up");
    Grass_Up->setScale(BackgroundScale);
    Grass_Back = addSprite(this, "Level_grass_back.png", viewPoint(568, 49), "Grass_Back");
    Grass_Back->setScale(BackgroundScale);

    Power_Panel = addSprite(this, "Booster_Penal.png", viewPoint(934, 610), "Power_Panel");
    Power_Button = addSprite(this, "Booster_Btn.png", viewPoint(1015, 610), "Power_Button");
    Power_Button->runAction(boosterPulse());
    Power_Count = addCountLabel(Power_Panel, countText(Power_Total), {104, 32}, "Power_Count");
    Chips_Panel = addSprite(this, "Mode_Chips_Penal.png", viewPoint(215, 605), "Chips_Panel");
    Chips_Button = addSprite(this, "Mode_Chips_Btn.png", viewPoint(330, 603), "Chips_Button");
    Chip_Icon = addSprite(this, "Mode_Chips.png", viewPoint(125, 603), "Chip_Icon");
    Chip_Icon->runAction(repeatForever(rotateTo(2.0f, 720)));
    const auto chipsPanel = Chips_Panel->contentSize();
    Chip_Count =
        addCountLabel(Chips_Panel, countText(Chips_Total), {chipsPanel.width / 2, chipsPanel.height / 2}, "Chip_Count");

    Spin_Button = addSprite(this, "Level_Spiner_Chips.png", viewPoint(935, 66), "Spin_Button");
    Spinner_Back = addSprite(this, "Level_Spiner_Back.png", viewPoint(853, 78), "Spinner_Back");
    Spinner_Back->runAction(repeatForever(rotateBy(10.0f, -360)));
    Spinner_Front = addSprite(this, "Level_Spiner_Front.png", viewPoint(855, 77), "Spinner_Front");
    Spin_Countdown_Panel = addSprite(this, "Level_Spiner_Panel.png", viewPoint(977, 50), "Spin_Countdown_Panel");
    Spin_Countdown_Panel->setVisible(false);
    const auto panel = Spin_Countdown_Panel->contentSize();
    Spin_Countdown =
        addCountdownText(Spin_Countdown_Panel, "", 25, {panel.width / 2 - 10, panel.height / 2}, "Spin_Countdown");
    Spinner_Animation = addSprite(this, "Level_Spiner_Ani_1.png", Spinner_Front->position(), "Spinner_Animation");
    Spinner_Animation->runAction(repeatForever(
        animate({"Level_Spiner_Ani_1.png", "Level_Spiner_Ani_2.png", "Level_Spiner_Ani_3.png"}, 0.25f)));

    Video_Button = addSprite(this, "Level_Video_Btn_Chip.png", viewPoint(192, 66), "Video_Button");
    Video_Animation = addSprite(this, "Level_Video_Btn_Ani_1.png", viewPoint(107, 87), "Video_Animation");
    Video_Animation->runAction(
        repeatForever(animate({"Level_Video_Btn_Ani_1.png", "Level_Video_Btn_Ani_2.png"}, 0.5f)));
    Reward_Text = addCountdownText(Video_Button, countText(earnCoinForVideoShow), 25, {154, 40}, "Reward_Text");
    Chances_Text =
        addCountdownText(Video_Button, countText(avalableNoOfChanceToViewVideo), 33, {233, 96}, "Chances_Text");
    Home_Button = addSprite(this, "setting_Home.png", viewPoint(45, 608), "Home_Button");
}

void Mode_Selection::setToucheOff(float seconds) {
    Touch_Listener->setEnabled(false);
    unschedule("setTouche");
    scheduleOnce("setTouche", seconds, [this, seconds] { setTouche(seconds); });
}

void Mode_Selection::setTouche(float elapsed) {
    Touch_Listener->setEnabled(elapsed != 0);
}

void Mode_Selection::onTouchesBegan(const std::vector<engine::Touch>& touches) {
    if (touches.empty()) return;
    const auto point = touches.front().location;
    // An open offer panel or reward popup of the offer family serves the touch itself.
    if (isPoppupOpen) return;

    using screens::isHit;
    if (isHit(Chips_Button, point)) {
        setToucheOff(kPressLock);
        Chips_Bool = false;
        pushEconomyScreen(Screen::ChipShop);
    } else if (isHit(Power_Button, point)) {
        setToucheOff(kPressLock);
        Power_bool = false;
        pushEconomyScreen(Screen::PowerPack);
    } else if (isHit(Video_Button, point)) {
        pressVideo();
    } else if (isHit(Spin_Button, point)) {
        pressSpin();
    } else if (isHit(Home_Button, point)) {
        pressHome();
    } else {
        for (int m = 1; m <= 3; ++m) {
            if (!isHit(Mode_Button[m - 1], point)) continue;
            pressMode(m);
            break;
        }
    }
}

void Mode_Selection::pushEconomyScreen(Screen screen) {
    auto scene = createScreenScene(screen);
    if (!scene) {
        engine::log("%s not available yet; staying on mode selection", screenName(screen));
        return;
    }
    schedule("Update_Coin", 0.1f, [this](float) { Update_Coin(); }, 0.5f);
    engine::director().pushScene(std::move(scene));
}

void Mode_Selection::pressVideo() {
    screens::playEffect(screens::kClickSound);
    setToucheOff(kPressLock);
    Video_Button->runAction(pressSquash());
    auto* bridge = CommanBridge::getInstance();
    if (bridge->isInternetConnected()) {
        showRewardVideoAd(earnCoinForVideoShow, true);
    } else {
        bridge->showNetworkErrorMessage();
    }
}

// The wheel opens whether or not a spin is available.
void Mode_Selection::pressSpin() {
    screens::playEffect(screens::kClickSound);
    setToucheOff(kPressLock);
    Spin_Button->runAction(pressSquash());
    Power_bool = false;
    pushEconomyScreen(Screen::DailySpin);
}

void Mode_Selection::pressHome() {
    using namespace engine::act;
    setToucheOff(kPressLock);
    screens::playEffect(screens::kTapSound);
    Home_Button->runAction(sequence(scaleTo(0.2f, 0.9f, 0.9f), scaleTo(0.2f, 1.0f)));
    engine::director().replaceScene(createScreenScene(Screen::Home), kFadeSeconds);
}

// "PRACTISE" is played for nothing: no stake, no goal, no win.
void Mode_Selection::pressMode(int mode) {
    setToucheOff(kPressLock);
    Which_Mode = mode;
    screens::playEffect(screens::kClickSound);
    Mode_Button[mode - 1]->runAction(pressSquash());
    Screen next = Screen::LevelSelection;
    if (Which_Mode == 1) {
        Bet_Price = 0;
        Goal = 0;
        Win_Chips = 0;
        next = Screen::Table;
    }
    engine::director().replaceScene(createScreenScene(next), kFadeSeconds);
}

void Mode_Selection::showRewardVideoAd(int amount, bool fromVideoButton) {
    engine::log("mode selection: the video offer for %d chips is not wired in yet (from the video button: %d)",
                amount, fromVideoButton ? 1 : 0);
}

void Mode_Selection::redrawCounts() {
    Chip_Count->setString(countText(Chips_Total));
    Power_Count->setString(countText(Power_Total));
}

// The chips a video pays, or, once the period's videos are used, the time until the next one.
void Mode_Selection::redrawRewardText() {
    if (avalableNoOfChanceToViewVideo < 1) {
        const auto* bridge = CommanBridge::getInstance();
        Reward_Text->setString(
            CommanBridge::getSecondsToHoures(static_cast<long>(nextRewardAdTime - bridge->getCurrentTime())));
    } else {
        Reward_Text->setString("+ " + countText(earnCoinForVideoShow) + " ");
    }
}

void Mode_Selection::Update_Coin() {
    if (Chips_Bool) {
        Chips_Bool = false;
        unschedule("Update_Coin");
        redrawCounts();
        Chances_Text->setString(countText(avalableNoOfChanceToViewVideo) + " ");
        redrawRewardText();
    } else if (Power_bool) {
        Power_bool = false;
        unschedule("Update_Coin");
        redrawCounts();
        // A further copy of the pulse; the running one goes on.
        Power_Button->runAction(boosterPulse());
        redrawRewardText();
        Chances_Text->setString(countText(avalableNoOfChanceToViewVideo) + " ");
    }
}

void Mode_Selection::onKeyReleased(engine::KeyCode key) {
    if (key != engine::KeyCode::Back) return;
    engine::director().replaceScene(createScreenScene(Screen::Home), kFadeSeconds);
}

void Mode_Selection::update(float) {
    pollRewardStatus();
    updateSpinCountdown();
    updateRewardTimer();
}

void Mode_Selection::updateSpinCountdown() {
    auto* bridge = CommanBridge::getInstance();
    if (!isSpinEnable) {
        Spin_Countdown_Panel->setVisible(true);
        Spin_Countdown->setString(
            CommanBridge::getSecondsToHoures(static_cast<long>(nextSpinTime - bridge->getCurrentTime())));
    } else {
        Spin_Countdown_Panel->setVisible(false);
        Spin_Countdown->setString("");
    }
    if (nextSpinSeconds == 0 || nextSpinTime == 0 || isSpinEnable) return;
    const auto left = nextSpinTime - bridge->getCurrentTime();
    if (left < 1000) {
        bridge->stopSpinTimer();
        isSpinEnable = true;
        engine::store().setBool(saved_key::isSpinEnable, true);
        engine::store().flush();
        Spin_Countdown_Panel->setVisible(false);
        Spin_Countdown->setString("");
    } else {
        Spin_Countdown_Panel->setVisible(true);
        Spin_Countdown->setString(CommanBridge::getSecondsToHoures(static_cast<long>(left)));
        // Written every frame while the timer runs: no flush, the store keeps it for the next one.
        engine::store().setBool(saved_key::isSpinEnable, false);
    }
}

// While the period's videos are used up, the video button counts down to the next one; when the
// time is up the chances are refilled.
void Mode_Selection::updateRewardTimer() {
    if (nextRewardAdSeconds == 0 || nextRewardAdTime == 0 || avalableNoOfChanceToViewVideo >= 1) return;
    auto* bridge = CommanBridge::getInstance();
    const auto left = nextRewardAdTime - bridge->getCurrentTime();
    if (left >= 1) {
        Reward_Text->setString(CommanBridge::getSecondsToHoures(static_cast<long>(left)));
        return;
    }
    bridge->stopRewardAdTimer();
    engine::store().setInt(saved_key::avalableNoOfChanceToViewVideo, firstTimeAvalableNoOfChanceToViewVideo);
    engine::store().flush();
    avalableNoOfChanceToViewVideo = engine::store().getInt(saved_key::avalableNoOfChanceToViewVideo);
    // The offer family shows its reward popup (the timer ended) at this point.
    redrawCounts();
    Chances_Text->setString(countText(avalableNoOfChanceToViewVideo));
    Reward_Text->setString(countText(earnCoinForVideoShow));
}

void Mode_Selection::dumpState(nlohmann::json& out) const {
    using screens::describe;
    engine::Json s = engine::Json::object();
    s["Touch_Listener"] = {{"enabled", Touch_Listener->isEnabled()}};
    s["Key_Listener"] = {{"enabled", Key_Listener->isEnabled()}};
    s["Offer_Text"] = {Offer_Text[0], Offer_Text[1], Offer_Text[2], Offer_Text[3]};
    s["Background"] = describe(Background);
    s["Mode_Button"] = {describe(Mode_Button[0]), describe(Mode_Button[1]), describe(Mode_Button[2])};
    s["Grass_Up"] = describe(Grass_Up);
    s["Grass_Back"] = describe(Grass_Back);
    s["Power_Panel"] = describe(Power_Panel);
    s["Power_Button"] = describe(Power_Button);
    s["Power_Count"] = describe(Power_Count);
    s["Chips_Panel"] = describe(Chips_Panel);
    s["Chips_Button"] = describe(Chips_Button);
    s["Chip_Icon"] = describe(Chip_Icon);
    s["Chip_Count"] = describe(Chip_Count);
    s["Spin_Button"] = describe(Spin_Button);
    s["Spinner_Back"] = describe(Spinner_Back);
    s["Spinner_Front"] = describe(Spinner_Front);
    s["Spin_Countdown_Panel"] = describe(Spin_Countdown_Panel);
    s["Spin_Countdown"] = describe(Spin_Countdown);
    s["Spinner_Animation"] = describe(Spinner_Animation);
    s["Video_Button"] = describe(Video_Button);
    s["Video_Animation"] = describe(Video_Animation);
    s["Reward_Text"] = describe(Reward_Text);
    s["Chances_Text"] = describe(Chances_Text);
    s["Home_Button"] = describe(Home_Button);
    s["Update_Coin_Scheduled"] = isScheduled("Update_Coin");
    out["Mode_Selection"] = std::move(s);
}
