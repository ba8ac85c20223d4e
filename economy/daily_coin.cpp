/*
 * Runs the spin wheel's screen: it builds the nodes, routes touches, and polls the video offer and
 * the countdown. The wheel and the result popup are both built once and then shown or hidden by
 * scale, 1 or 0, which the touch code reads back to decide which buttons count. isSpinEnable
 * chooses between the two views. polling() switches update() on and off; a paid-for video or a
 * finished countdown there saves a new spin and brings the wheel back.
 */
#include "economy/daily_coin.h"

#include "common/globals.h"
#include "economy/balances.h"
#include "engine/action.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "screen_base/button_actions.h"
#include "services/ad_network.h"
#include "services/comman_bridge.h"

namespace {

constexpr int kLayerDepth = 5000;
// One below kLayerDepth, so the dim cover lies behind the popup it belongs to.
constexpr int kDimDepth = 4999;
constexpr int kSpinButtonTag = 101;
constexpr int kCloseTag = 102;
constexpr int kVideoButtonTag = 103;
constexpr int kSpinOffer = 2;
constexpr engine::Color4 kWheelVeil{0, 0, 0, 100};
constexpr engine::Color4 kPurpleOutline{140, 29, 160, 255};

const std::vector<std::string> kMediaFrames = {"MN_media1.png", "MN_media2.png"};

CommanBridge& bridge() {
    return *CommanBridge::getInstance();
}

}  // namespace

std::unique_ptr<engine::Scene> Daily_Coin::createScene() {
    return engine::sceneWithLayer<Daily_Coin>();
}

// showSpinWheel() must come last, because it scales nodes that the create calls build.
bool Daily_Coin::init() {
    addListeners();
    addSprite(this, "Daily_Reword_Bg_2.png", viewCentre(), "Background")->setScale(BackgroundScale);
    createLoddingPanel();
    createSpinWheel();
    createSpinWheelDonePopup();
    showSpinWheel();
    return true;
}

void Daily_Coin::createSpinWheel() {
    Wheel_Layer = addViewCover(this, kWheelVeil, "Wheel_Layer", kLayerDepth);
    Wheel_Layer->setScale(0);
    addSprite(Wheel_Layer, "Daily_Reword_Text_main.png", viewPoint(800, 513), "Wheel_Title");
    // The frame and the pointer are placed in the wheel's frame of reference: their design offsets
    // from the wheel are kept as they are, unmapped, because the sprites keep their size whatever
    // the view's shape. Mapped on their own, the pointer would leave the hub on a taller view.
    const engine::Vec2 wheelAt = viewPoint(300, 320);
    // Turns design coordinates into offsets from the wheel's design spot (300, 320): the pointer
    // at (310, 370) lands at wheelAt + (10, 50) on a view of any shape.
    const auto fromWheel = [wheelAt](float x, float y) { return wheelAt + engine::Vec2{x - 300, y - 320}; };
    Wheel_Frame = addSprite(Wheel_Layer, "Daily_Reword_Spinner_Frame.png", fromWheel(310, 315), "Wheel_Frame");
    const auto frameSize = Wheel_Frame->contentSize();
    // The lights are a child of the frame, so half the frame's own size centres them on it.
    addSprite(Wheel_Frame, "Daily_Reword_Spinner_Light_1.png", {frameSize.width / 2, frameSize.height / 2},
              "Wheel_Lights")
        ->runAction(framesForever({"Daily_Reword_Spinner_Light_1.png", "Daily_Reword_Spinner_Light_2.png",
                                   "Daily_Reword_Spinner_Light_3.png"},
                                  0.5f));
    Wheel = addSprite(Wheel_Layer, "Daily_Reword_Spinner_Main.png", wheelAt, "Wheel");
    Wheel->setRotation(0);
    Wheel_Pointer = addSprite(Wheel_Layer, "Daily_Reword_Spinner_Arrow.png", fromWheel(310, 370), "Wheel_Pointer");
    Wheel_Pointer->setAnchorPoint({0.5f, 0.75f});
    Spin_Button = addSprite(Wheel_Layer, "Daily_Reword_Spinner_Btn.png", viewPoint(875, 240), "Spin_Button");
    Spin_Button->setTag(kSpinButtonTag);
    Back_Button = addSprite(Wheel_Layer, "setting_Previous.png", viewPoint(44, 568), "Back_Button");
    Back_Button->setTag(kCloseTag);
}

void Daily_Coin::createSpinWheelDonePopup() {
    Result_Dim = addViewCover(this, kDimColor, "Result_Dim", kDimDepth);
    Result_Dim->setScale(0);
    auto* layer = addDesignLayer(this, "Result_Popup_Layer", kLayerDepth);
    layer->setScale(0);
    Result_Popup_Layer = layer;

    // (568, 320) is the middle of the 1136 x 640 design size.
    Result_Popup_Image = addSprite(layer, "EarnCoin_Popup.png", {568, 320}, "Result_Popup_Image");
    const auto popupSize = Result_Popup_Image->contentSize();
    addSprite(Result_Popup_Image, "EarnCoin_Popup_Back.png", {popupSize.width / 2, popupSize.height / 2},
              "Result_Popup_Back", -1);
    // Depth -2 puts the turning light below the backing, which has -1.
    Result_Light = addSprite(Result_Popup_Image, "EarnCoin_Light.png",
                             {popupSize.width / 2, popupSize.height / 1.5f}, "Result_Light", -2);
    Result_Light->setScale(0.8f);
    Result_Light->runAction(spinForever(1.0f));
    Prize_Icon = addSprite(layer, "EarnCoin_Coin.png", {728, 374}, "Prize_Icon");

    auto text = engine::Label::createWithTTF("", kEconomyFont, 55, 0, engine::TextAlign::Center);
    text->setPosition({577, 383});
    text->setName("Result_Text");
    text->enableOutline(kPurpleOutline, 2);
    Result_Text = layer->addChild(std::move(text));

    Video_Box = addSprite(layer, "MN_coin_box.png", {580, 372}, "Video_Box");
    const auto boxSize = Video_Box->contentSize();
    addSprite(Video_Box, "MN_media1.png", {boxSize.width / 2, boxSize.height / 1.6f}, "Video_Box_Media")
        ->runAction(framesForever(kMediaFrames, 2.0f));

    Timer_Button = addSprite(layer, "EarnCoin_Time_Btn.png", {560, 52}, "Timer_Button");
    const auto timerSize = Timer_Button->contentSize();
    Spin_Countdown = addLabel(Timer_Button, "", 40, {timerSize.width / 2, timerSize.height / 2}, "Spin_Countdown");
    Spin_Countdown->enableOutline(kPurpleOutline, 2);
    Spin_Countdown->enableBold();

    Video_Button = addSprite(layer, "EarnCoin_Spin_Again.png", {570, 215}, "Video_Button");
    Video_Button->setTag(kVideoButtonTag);
    const auto buttonSize = Video_Button->contentSize();
    Chances_Badge = addSprite(Video_Button, "MN_red1.png", {buttonSize.width - 23, buttonSize.height - 23},
                              "Chances_Badge", 5);
    const auto badgeSize = Chances_Badge->contentSize();
    Chances_Badge_Text = addLabel(Chances_Badge, count(avalableNoOfChanceToViewVideoForSpin), 36,
                                  {badgeSize.width / 2, badgeSize.height / 2}, "Chances_Badge_Text");
    Chances_Badge_Text->enableBold();
    auto* icon = addSprite(Video_Button, "MN_media1.png", {170, 50}, "Video_Button_Media", 5);
    icon->setScale(0.7f);
    icon->setRotation(-10);
    icon->runAction(framesForever(kMediaFrames, 2.0f));

    Close_Button = addSprite(layer, "Help_close_Btn.png", {853, 517}, "Close_Button");
    Close_Button->setTag(kCloseTag);
}

// The argument is not used: isSpinEnable alone decides. Without a spin the popup opens in form 1
// and the wheel layer is left as it is.
void Daily_Coin::showSpinWheel(bool) {
    if (!isSpinEnable) {
        showSpinWheelDonePopup(1);
        return;
    }
    bridge().pauseSpinTimer();
    Result_Popup_Layer->setScale(0);
    Result_Dim->setScale(0);
    // Arms the spin button for one spin; pressSpinButton() clears this again.
    Spin_Allowed = true;
    Back_Button->setScale(1);
    Wheel_Layer->setScale(1);
}

// The layers are set to scale 0 or 1, so a test against the middle avoids comparing floats for
// equality.
bool Daily_Coin::wheelShown() const {
    return Wheel_Layer->scale() > 0.5f;
}

bool Daily_Coin::popupShown() const {
    return Result_Popup_Layer->scale() > 0.5f;
}

void Daily_Coin::polling(bool on) {
    if (on) {
        scheduleUpdate();
    } else {
        unscheduleUpdate();
    }
}

// ---- touches -------------------------------------------------------------------------------------------

void Daily_Coin::onTouchDown(engine::Vec2 point) {
    // The order of the tests is the priority: an open panel takes the touch, then a video still
    // awaited swallows it, then the popup, and the wheel's buttons come last. A touch that misses
    // inside one view never reaches the view below.
    if (isPoppupOpen) {
        if (Offer.isOpen()) Offer.touch(point);
        return;
    }
    if (Offer.awaitingVideo()) return;
    if (popupShown()) {
        // A video button at any opacity other than kLit does not react, and the touch goes on to
        // the close button's test.
        if (isHit(Video_Button, point) && Video_Button->opacity() == kLit) {
            pressVideoButton();
        } else if (isHit(Close_Button, point)) {
            pressClose(Close_Button);
        }
        return;
    }
    if (!wheelShown()) return;
    if (isHit(Spin_Button, point)) {
        pressSpinButton();
    } else if (isHit(Back_Button, point)) {
        pressClose(Back_Button);
    }
}

void Daily_Coin::pressSpinButton() {
    playClick();
    setToucheOff(1.0f);
    Spin_Button->runAction(pressSquash());
    if (!Spin_Allowed) return;
    // Cleared before the wheel starts, so another press while it turns plays the click and the
    // squash but starts no second spin.
    Spin_Allowed = false;
    spinWheel();
}

void Daily_Coin::pressVideoButton() {
    playClick();
    setToucheOff(1.0f);
    Video_Button->runAction(pressSquash());
    // Tested before the offer opens: without a connection the player gets the message and the
    // popup stays as it was.
    if (!bridge().isInternetConnected()) {
        bridge().showNetworkErrorMessage();
        return;
    }
    // The video's outcome is collected in update(). With polling off, a watched video would never
    // give its spin.
    polling(true);
    Video_Popup_Create(kSpinOffer);
}

void Daily_Coin::pressClose(engine::Sprite* button) {
    playClick();
    setToucheOff(1.0f);
    button->runAction(pressSquash());
    // Stopped before the delayed close, so that update() cannot swap the views in the 0.2 s left.
    polling(false);
    // The network object may not exist yet. While a video is awaited its status is left alone.
    if (auto* network = AdNetwork::existing(); network && !Offer.awaitingVideo()) network->rewardAdStatus = -1;
    scheduleOnce("removePanel", 0.2f, [this] { removePanel(); });
}

void Daily_Coin::onBackKey() {
    removePanel();
}

void Daily_Coin::removePanel() {
    // The back key can arrive within the 0.2 s after a close button was pressed. Dropping the
    // pending call keeps the screen from being popped twice.
    unschedule("removePanel");
    Offer.leaveScreen();
    Power_bool = true;
    popScreen();
}

// ---- per frame -------------------------------------------------------------------------------------------

void Daily_Coin::update(float) {
    // Outcomes come before the countdown, and both Earned and Failed return, so a frame that
    // handles one leaves the timer untouched.
    switch (Offer.takeOutcome()) {
        case VideoOutcome::Earned:
            hideLoddingPanel();
            polling(false);
            // The spin and the chance it cost, in one flush.
            saveSpinEnable(true, false);
            useSpinVideoChance();
            // isSpinEnable has to be true by now, or this would open the popup instead of the
            // wheel.
            showSpinWheel();
            return;
        case VideoOutcome::Failed:
            // The countdown goes on where it was: a failed advert costs the player no time.
            hideLoddingPanel();
            polling(false);
            // A failed video also closes the screen, after the same short delay as the close
            // button.
            scheduleOnce("removePanel", 0.2f, [this] { removePanel(); });
            return;
        case VideoOutcome::None:
            break;
    }
    // A zero in either value means that no countdown is running, and with a spin in hand there is
    // nothing to wait for.
    if (nextSpinSeconds == 0 || nextSpinTime == 0 || isSpinEnable) return;
    const auto left = nextSpinTime - bridge().getCurrentTime();
    // Milliseconds: with 1 left the wait goes on, at 0 or below the spin is due. It is saved
    // before showSpinWheel(), which reads isSpinEnable. Polling stays on, but the test above ends
    // later frames while the spin is unused.
    if (left < 1) {
        saveSpinEnable(true, false);
        bridge().stopSpinTimer();
        showSpinWheel();
        return;
    }
    Spin_Countdown->setString("Next Spin " + CommanBridge::getSecondsToHoures(left));
    // Written every frame while the countdown runs; the flush comes with the next change.
    saveSpinEnable(false, false);
}

void Daily_Coin::dumpState(nlohmann::json& out) const {
    engine::Json s = engine::Json::object();
    s["Touch_Listener"] = {{"enabled", acceptsTouches()}};
    s["Spin_Step"] = Spin_Step;
    s["Tick_Lock"] = Tick_Lock;
    s["Spin_Allowed"] = Spin_Allowed;
    s["Prize_Index"] = Prize_Index;
    s["Prize_Amount"] = Prize_Amount;
    s["Prize_Powers"] = Prize_Powers;
    s["Wheel_Angle"] = Wheel_Angle;
    s["Wheel_Layer"] = dumpNode(Wheel_Layer);
    s["Wheel"] = dumpNode(Wheel);
    s["Wheel_Pointer"] = dumpNode(Wheel_Pointer);
    s["Spin_Button"] = dumpNode(Spin_Button);
    s["Back_Button"] = dumpNode(Back_Button);
    s["Result_Dim"] = dumpNode(Result_Dim);
    s["Result_Popup_Layer"] = dumpNode(Result_Popup_Layer);
    s["Result_Light"] = dumpNode(Result_Light);
    s["Prize_Icon"] = dumpNode(Prize_Icon);
    s["Prize_Extra_Icon"] = dumpNode(Prize_Extra_Icon);
    s["Result_Text"] = dumpLabel(Result_Text);
    s["Video_Box"] = dumpNode(Video_Box);
    s["Timer_Button"] = dumpNode(Timer_Button);
    s["Spin_Countdown"] = dumpLabel(Spin_Countdown);
    s["Video_Button"] = dumpNode(Video_Button);
    s["Chances_Badge_Text"] = dumpLabel(Chances_Badge_Text);
    s["Close_Button"] = dumpNode(Close_Button);
    // Offer writes into the same object, so its keys must differ from those above.
    Offer.dump(s);
    out["Daily_Coin"] = std::move(s);
}
