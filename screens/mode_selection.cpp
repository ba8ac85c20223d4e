// Mode selection: creation, the buttons, the refresh after a pushed screen, the back key and the
// per-frame work (the video offer's poll, then the spin countdown).
#include "screens/mode_selection.h"

#include <cstdio>

#include "common/globals.h"
#include "common/saved_keys.h"
#include "engine/action.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "screen_base/button_actions.h"
#include "screen_base/screen_nodes.h"
#include "services/comman_bridge.h"

namespace {

// Every press locks the screen's touches for this long; so does its creation.
constexpr float kPressLock = 1.0f;
constexpr float kModeFadeSeconds = 0.5f;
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
    return engine::sceneWithLayer<Mode_Selection>();
}

bool Mode_Selection::init() {
    // Indexed by the offer's own number, so slot 0 is never filled; dumpState writes it out all
    // the same.
    for (int offer = 1; offer <= 3; ++offer) Offer_Text[offer] = VideoOffer::offerText(offer);
    addListeners();
    // Has to be done before the first frame's update, which writes to the countdown panel and its
    // label.
    buildNodes();
    setToucheOff(kPressLock);
    scheduleUpdate();
    createRewardDonePopup();
    return true;
}

// Called while Offer, the first data member, is being initialised, so the labels declared after it
// do not hold valid values yet. The lambdas therefore capture only this and read the pointers when
// they are called; copying Chip_Count or Reward_Text here would be wrong. None of them may run
// before buildNodes has set the labels.
RewardOfferHooks Mode_Selection::hooks() {
    RewardOfferHooks hooks;
    hooks.redrawCounts = [this] { redrawCounts(); };
    hooks.showChances = [this](const std::string& text) { Chances_Text->setString(text); };
    hooks.showRewardAmount = [this](const char* format, int amount) {
        // The format comes from the offer and must take exactly one int. Text beyond 31 characters
        // is cut off.
        char text[32];
        std::snprintf(text, sizeof text, format, amount);
        Reward_Text->setString(text);
    };
    hooks.showRewardTime = [this](const std::string& remaining) { Reward_Text->setString(remaining); };
    return hooks;
}

// All at one depth, in this order: later nodes draw over earlier ones.
void Mode_Selection::buildNodes() {
    using namespace screens;
    using namespace engine::act;
    Background = addSprite(this, "Level_Bg.png", viewCentre(), "Background");
    Background->setScale(BackgroundScale);
    for (int m = 1; m <= 3; ++m) {
        const auto at = kModeButtonPos[m - 1];
        // Pictures and names count from 1, the arrays from 0: mode 2 uses "Mode_Level_2_1.png",
        // position {555, 470} and Mode_Button[1].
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
    Chip_Icon->runAction(repeatForever(rotateBy(2.0f, 720)));
    const auto chipsPanel = Chips_Panel->contentSize();
    Chip_Count =
        addCountLabel(Chips_Panel, countText(Chips_Total), {chipsPanel.width / 2, chipsPanel.height / 2}, "Chip_Count");

    Spin_Button = addSprite(this, "Level_Spiner_Chips.png", viewPoint(935, 66), "Spin_Button");
    Spinner_Back = addSprite(this, "Level_Spiner_Back.png", viewPoint(853, 78), "Spinner_Back");
    Spinner_Back->runAction(repeatForever(rotateBy(10.0f, -360)));
    Spinner_Front = addSprite(this, "Level_Spiner_Front.png", viewPoint(855, 77), "Spinner_Front");
    Spin_Countdown_Panel = addSprite(this, "Level_Spiner_Panel.png", viewPoint(977, 50), "Spin_Countdown_Panel");
    // Hidden until the first update has looked at isSpinEnable. The label is the panel's child and
    // goes in and out of sight with it.
    Spin_Countdown_Panel->setVisible(false);
    const auto panel = Spin_Countdown_Panel->contentSize();
    Spin_Countdown =
        addCountdownText(Spin_Countdown_Panel, "", 25, {panel.width / 2 - 10, panel.height / 2}, "Spin_Countdown");
    // Takes its place from Spinner_Front and so must be created after it, which also draws it on
    // top.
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

void Mode_Selection::onTouchDown(engine::Vec2 point) {
    // An open offer panel, the reward popup or a video being sought takes the touch.
    if (Offer.routeTouch(point)) return;

    using screens::isHit;
    if (isHit(Chips_Button, point)) {
        setToucheOff(kPressLock);
        // Cleared before the push, because Update_Coin takes a set flag as the sign to redraw and
        // stop. A true left from earlier would end the refresh on its first tick, and the counts
        // would keep their old values after the shop closes.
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
    // The name ties three places together: Update_Coin unschedules itself by it and dumpState asks
    // for it. The tick starts 0.5 s in, runs every 0.1 s and goes on until a flag is set.
    schedule("Update_Coin", 0.1f, [this](float) { Update_Coin(); }, 0.5f);
    engine::director().pushScene(createScreenScene(screen));
}

void Mode_Selection::leaveFor(Screen screen) {
    // Each replacement of this screen, by the home button, the back key or a mode, comes through
    // here, so the offer is told before the scene goes. Pushed screens do not need this, as this
    // one stays underneath.
    Offer.leaveScreen();
    engine::director().replaceScene(createScreenScene(screen), kModeFadeSeconds);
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
    // Clears the flag the power packs use, for the same reason: a leftover true would stop the
    // refresh before the wheel has closed.
    Power_bool = false;
    pushEconomyScreen(Screen::DailySpin);
}

void Mode_Selection::pressHome() {
    using namespace engine::act;
    setToucheOff(kPressLock);
    screens::playEffect(screens::kTapSound);
    Home_Button->runAction(sequence(scaleTo(0.2f, 0.9f, 0.9f), scaleTo(0.2f, 1.0f)));
    leaveFor(Screen::Home);
}

// "PRACTISE" is played for nothing: no stake, no goal, no win.
void Mode_Selection::pressMode(int mode) {
    setToucheOff(kPressLock);
    Which_Mode = mode;
    screens::playEffect(screens::kClickSound);
    Mode_Button[mode - 1]->runAction(pressSquash());
    Screen next = Screen::LevelSelection;
    // These are globals that outlive the screen. Zeroing them keeps the stake, goal and win of an
    // earlier game out of practice; modes 2 and 3 leave them alone and go on to level selection,
    // where the stake is chosen.
    if (Which_Mode == 1) {
        Bet_Price = 0;
        Goal = 0;
        Win_Chips = 0;
        next = Screen::Table;
    }
    leaveFor(next);
}

void Mode_Selection::redrawCounts() {
    Chip_Count->setString(countText(Chips_Total));
    Power_Count->setString(countText(Power_Total));
}

// The chips a video pays, or, once the period's videos are used, the time until the next one.
void Mode_Selection::redrawRewardText() {
    // Draws the time once; it does not tick by itself. Later values come through the
    // showRewardTime hook.
    if (avalableNoOfChanceToViewVideo < 1) {
        const auto* bridge = CommanBridge::getInstance();
        Reward_Text->setString(
            CommanBridge::getSecondsToHoures(nextRewardAdTime - bridge->getCurrentTime()));
    } else {
        Reward_Text->setString("+ " + countText(earnCoinForVideoShow) + " ");
    }
}

void Mode_Selection::Update_Coin() {
    // One set flag means one redraw: the flag is cleared and the tick unscheduled, so the next
    // push has to schedule it again. The chips flag is tested first; with both set, only its
    // branch runs and Power_bool stays true, which is one reason the presses clear their flag
    // beforehand.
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

void Mode_Selection::onBackKey() {
    // Same way out as the home button, without its lock, sound or press animation.
    leaveFor(Screen::Home);
}

void Mode_Selection::update(float) {
    // The frame time is not used: the countdown is worked out from the bridge's clock on each
    // frame, so skipped frames do not make it drift.
    Offer.poll();
    updateSpinCountdown();
}

void Mode_Selection::updateSpinCountdown() {
    auto* bridge = CommanBridge::getInstance();
    if (!isSpinEnable) {
        Spin_Countdown_Panel->setVisible(true);
        Spin_Countdown->setString(
            CommanBridge::getSecondsToHoures(nextSpinTime - bridge->getCurrentTime()));
    } else {
        Spin_Countdown_Panel->setVisible(false);
        Spin_Countdown->setString("");
    }
    // With either value at zero there is nothing to count down. Past this line isSpinEnable is
    // false, so a spin that is already free is not freed again.
    if (nextSpinSeconds == 0 || nextSpinTime == 0 || isSpinEnable) return;
    const auto left = nextSpinTime - bridge->getCurrentTime();
    // The spin is freed just short of zero: 999 left ends the wait, 1000 still draws a countdown.
    if (left < 1000) {
        // The free spin is flushed with the timer's stop.
        isSpinEnable = true;
        // Earlier frames may have stored false under this key, so true has to be in the store
        // before stopSpinTimer is called.
        engine::store().setBool(saved_key::isSpinEnable, true);
        bridge->stopSpinTimer();
        // The block at the top has already shown the panel this frame, as the flag was still false
        // then; without this it would stay up for one more frame.
        Spin_Countdown_Panel->setVisible(false);
        Spin_Countdown->setString("");
    } else {
        Spin_Countdown_Panel->setVisible(true);
        Spin_Countdown->setString(CommanBridge::getSecondsToHoures(left));
        // Written every frame while the timer runs: no flush, the store keeps it for the next one.
        engine::store().setBool(saved_key::isSpinEnable, false);
    }
}

void Mode_Selection::dumpState(nlohmann::json& out) const {
    using screens::describe;
    engine::Json s = engine::Json::object();
    s["Touch_Listener"] = {{"enabled", acceptsTouches()}};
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
    // The offer adds its entries to the same object, so this has to come before s is moved into
    // out.
    Offer.dump(s);
    out["Mode_Selection"] = std::move(s);
}
