/*
 * Builds the reward popup once, closed, and afterwards only changes the texts, places, visibility
 * and scale of its nodes. The setters, open and hide use the node pointers without testing them,
 * so create has to run first. Whether the popup is open is held in no flag but in its layer's
 * scale, 1 or 0. Buttons are only recognised and animated here; what a press does is up to the
 * owner. State set for one opening stays until it is set again.
 */
#include "economy/reward_popup.h"

#include "common/globals.h"
#include "engine/action.h"
#include "screen_base/button_actions.h"
#include "screen_base/screen_layer.h"

namespace {

// One below the popup layer, so the dim cover lies over the screen but under the popup.
constexpr int kPopupDimDepth = 4999;
constexpr int kPopupDepth = 5000;
constexpr int kPopupTag = 12;
constexpr int kWatchAgainTag = 101;
constexpr int kPopupCloseTag = 102;
constexpr int kHourOffTag = 103;
constexpr float kChipCountWidth = 150;
constexpr engine::Color4 kRedOutline{185, 5, 4, 255};

// Shared by the icons on the coin box and on both video buttons, which all switch between the same
// two pictures.
const std::vector<std::string> kPopupMediaFrames = {"MN_media1.png", "MN_media2.png"};

engine::Label* addOutlined(engine::Node* parent, const std::string& text, float size, engine::Vec2 position,
                           const std::string& name, int outline) {
    auto* label = addLabel(parent, text, size, position, name);
    label->enableOutline(kRedOutline, outline);
    return label;
}

}  // namespace

RewardPopup::RewardPopup(ScreenLayer& screen, RewardPopupPlaces places) : screen_(screen), places_(places) {}

void RewardPopup::create() {
    Reward_Dim = addViewCover(&screen_, kDimColor, "Reward_Dim", kPopupDimDepth);
    Reward_Dim->setScale(0);
    auto* layer = addDesignLayer(&screen_, "Reward_Popup_Layer", kPopupDepth);
    layer->setTag(kPopupTag);
    layer->setScale(0);
    Reward_Popup_Layer = layer;

    // The stack of chips: "EarnCoin_Coin1.png" is the power of the wheel's prizes.
    Reward_Chip_Icon = addSprite(layer, "EarnCoin_Coin2.png", {500, 580}, "Reward_Chip_Icon");
    auto chips = engine::Label::createWithSystemFont(count(Chips_Total), "Arial Rounded MT Bold", 48);
    chips->setPosition({535, 580});
    // Anchored at the left edge and half the height, so longer numbers, and the scaling in
    // setChipCount, extend to the right from x = 535 and not back over the chip icon at x = 500.
    chips->setAnchorPoint({0, 0.5f});
    chips->setName("Reward_Chip_Count");
    chips->enableOutline(kRedOutline, 2);
    // The label moves into the layer here and the local variable must not be used afterwards;
    // later changes go through the pointer that addChild returns.
    Reward_Chip_Count = layer->addChild(std::move(chips));
    // The text is already right; this call applies the width limit, so a large total is shrunk
    // from the start.
    setChipCount(Chips_Total);

    Reward_Popup_Image = addSprite(layer, "EarnCoin_Popup.png", {568, 320}, "Reward_Popup_Image");
    const auto popupSize = Reward_Popup_Image->contentSize();
    // Among the image's children the back picture has depth -1 and the light -2, which puts the
    // light behind the back picture.
    addSprite(Reward_Popup_Image, "EarnCoin_Popup_Back.png", {popupSize.width / 2, popupSize.height / 2},
              "Reward_Popup_Back", -1);
    Reward_Light = addSprite(Reward_Popup_Image, "EarnCoin_Light.png",
                             {popupSize.width / 2, popupSize.height / 2 + 50}, "Reward_Light", -2);
    Reward_Light->setScale(0.8f);
    Reward_Light->runAction(spinForever(1.0f));
    // Starts far above the popup image, whose middle is at y = 320. placeCoin has to bring it down
    // before it is of use, as form 1 does with {450, 380}.
    Reward_Coin = addSprite(layer, "EarnCoin_Coin.png", {230, 876}, "Reward_Coin");
    Reward_Coin->setScale(0.8f);

    auto message = engine::Label::createWithTTF(std::to_string(earnCoinForVideoShow) + " COINS\nRewarded",
                                                kEconomyFont, 55, 0, engine::TextAlign::Center);
    message->setPosition({577, 383});
    message->setName("Reward_Message");
    message->enableOutline(kRedOutline, 2);
    Reward_Message = layer->addChild(std::move(message));

    Reward_Coin_Box = addSprite(layer, "MN_coin_box.png", {580, 372}, "Reward_Coin_Box");
    // The box lies almost on the same spot as the message, {580, 372} against {577, 383}, so it
    // starts hidden while the message is visible.
    Reward_Coin_Box->setVisible(false);
    const auto boxSize = Reward_Coin_Box->contentSize();
    // Dividing the height by 1.6 puts the icon a little above the middle: in a box 160 high it
    // would sit at 100, not 80.
    addSprite(Reward_Coin_Box, "MN_media1.png", {boxSize.width / 2, boxSize.height / 1.6f}, "Reward_Box_Media")
        ->runAction(framesForever(kPopupMediaFrames, 2.0f));

    Reward_Timer_Button = addSprite(layer, "EarnCoin_Time_Btn.png", places_.timerButton, "Reward_Timer_Button");
    const auto timerSize = Reward_Timer_Button->contentSize();
    // The zeros are only a starting text; setTimerText replaces the whole string, prefix included.
    Reward_Timer_Text = addOutlined(Reward_Timer_Button, "Next Video : 00:00:00", 40,
                                    {timerSize.width / 2, timerSize.height / 2}, "Reward_Timer_Text", 2);
    Reward_Timer_Text->enableBold();

    Watch_Again_Button = addSprite(layer, "EarnCoin_Watch_Again.png", places_.watchAgainButton, "Watch_Again_Button");
    Watch_Again_Button->setTag(kWatchAgainTag);
    const auto againSize = Watch_Again_Button->contentSize();
    // Placed 18 in from the button's right and top edges, so it follows the corner if the
    // picture's size changes; depth 5 keeps it above the button's amount text and icon.
    Chances_Badge = addSprite(Watch_Again_Button, "MN_red1.png", {againSize.width - 18, againSize.height - 18},
                              "Chances_Badge", 5);
    const auto badgeSize = Chances_Badge->contentSize();
    Chances_Badge_Text = addLabel(Chances_Badge, count(avalableNoOfChanceToViewVideo), 36,
                                  {badgeSize.width / 2, badgeSize.height / 2}, "Chances_Badge_Text");
    Chances_Badge_Text->enableBold();
    Offer_Amount_Text = addOutlined(Watch_Again_Button, "Get " + count(earnCoinForVideoShow) + " Coins", 28,
                                    {againSize.width * 0.55f, againSize.height * 0.32f}, "Offer_Amount_Text", 1);
    auto* againIcon = addSprite(Watch_Again_Button, "MN_media1.png", {60, 50}, "Watch_Again_Media");
    // The scale comes from places_ because the owning screens may lay this button out differently;
    // the hour-off icon has a fixed 0.5.
    againIcon->setScale(places_.watchAgainIconScale);
    againIcon->setRotation(-10);
    againIcon->runAction(framesForever(kPopupMediaFrames, 2.0f));

    Hour_Off_Button = addSprite(layer, "EarnCoin_Reduce_Time.png", places_.hourOffButton, "Hour_Off_Button");
    Hour_Off_Button->setTag(kHourOffTag);
    auto* hourIcon = addSprite(Hour_Off_Button, "MN_media1.png", {20, 90}, "Hour_Off_Media");
    hourIcon->setScale(0.5f);
    hourIcon->setRotation(-10);
    hourIcon->runAction(framesForever(kPopupMediaFrames, 2.0f));
    // The two video buttons share one place; the watch-again one shows until a form says otherwise.
    Hour_Off_Button->setScale(0);

    Reward_Close_Button = addSprite(layer, "Help_close_Btn.png", {848, 516}, "Reward_Close_Button");
    Reward_Close_Button->setTag(kPopupCloseTag);
}

// False before create has run, as there is no layer yet. Afterwards 0.5 simply separates the two
// scales that open and hide set.
bool RewardPopup::isShowing() const {
    return Reward_Popup_Layer && Reward_Popup_Layer->scale() > 0.5f;
}

// The first hit wins. Which video button is on offer was settled earlier by offerHourOff or
// offerWatchAgain, which leave one at scale 1 and the other at 0.
RewardPopup::Button RewardPopup::buttonAt(engine::Vec2 point) const {
    if (isHit(Watch_Again_Button, point)) return Button::WatchAgain;
    if (isHit(Hour_Off_Button, point)) return Button::HourOff;
    if (isHit(Reward_Close_Button, point)) return Button::Close;
    return Button::None;
}

// Button::None maps to a null node and so plays nothing; a new button needs its own branch here as
// well as in buttonAt.
void RewardPopup::press(Button button) {
    engine::Node* node = button == Button::WatchAgain ? Watch_Again_Button
                         : button == Button::HourOff  ? Hour_Off_Button
                         : button == Button::Close    ? Reward_Close_Button
                                                      : nullptr;
    if (node) node->runAction(pressSquash());
}

void RewardPopup::open() {
    Reward_Popup_Layer->setScale(1);
    Reward_Dim->setScale(1);
}

// Only the scales change. Texts, the chosen video button and visibility survive, and the next
// opening shows them unless they are set again.
void RewardPopup::hide() {
    Reward_Popup_Layer->setScale(0);
    Reward_Dim->setScale(0);
}

// The text is set first because the width is that of the new number. Anything wider than 150 is
// shrunk to fit: 200 gives a scale of 0.75, while 120 gives 1, which also restores full size after
// a longer number.
void RewardPopup::setChipCount(int chips) {
    Reward_Chip_Count->setString(count(chips));
    const float width = Reward_Chip_Count->contentSize().width;
    Reward_Chip_Count->setScale(width > kChipCountWidth ? kChipCountWidth / width : 1.0f);
}

// Text and place are set together because the place depends on the wording: the paid-coins message
// sits at x = 635, beside the coin at 450, and the one-hour message at x = 564, shown without the
// coin.
void RewardPopup::setMessage(const std::string& text, engine::Vec2 position) {
    Reward_Message->setString(text);
    Reward_Message->setPosition(position);
}

void RewardPopup::setChancesBadge(int chances) {
    Chances_Badge_Text->setString(count(chances));
}

void RewardPopup::setOfferAmount(int amount) {
    Offer_Amount_Text->setString("Get " + count(amount) + " Coins");
}

void RewardPopup::setTimerText(const std::string& remaining) {
    Reward_Timer_Text->setString("Next Video : " + remaining);
}

void RewardPopup::showCoinAndLight(bool shown) {
    Reward_Coin->setVisible(shown);
    Reward_Light->setVisible(shown);
}

void RewardPopup::placeCoin(engine::Vec2 position, float scale) {
    Reward_Coin->setPosition(position);
    Reward_Coin->setScale(scale);
}

void RewardPopup::showCoinBox(bool shown) {
    Reward_Coin_Box->setVisible(shown);
}

void RewardPopup::showMessage(bool shown) {
    Reward_Message->setVisible(shown);
}

void RewardPopup::showTimerButton(bool shown) {
    Reward_Timer_Button->setVisible(shown);
}

// The button going away has its actions stopped before its scale is set: a press animation still
// running could otherwise change the scale again and bring it back. The icon's frame animation
// runs on the child node and is not stopped by this.
void RewardPopup::offerHourOff() {
    Watch_Again_Button->stopAllActions();
    Watch_Again_Button->setScale(0);
    Hour_Off_Button->setScale(1);
}

// The reverse of offerHourOff. Calling either one any number of times leaves exactly one of the
// two buttons at full scale.
void RewardPopup::offerWatchAgain() {
    Hour_Off_Button->stopAllActions();
    Watch_Again_Button->setScale(1);
    Watch_Again_Button->setVisible(true);
    Hour_Off_Button->setScale(0);
}

// Writes straight into the object it is given, without a key of its own. RewardOffer::dump passes
// the same object to the video part, so names must not clash between the two.
void RewardPopup::dump(engine::Json& out) const {
    out["Reward_Dim"] = dumpNode(Reward_Dim);
    out["Reward_Popup_Layer"] = dumpNode(Reward_Popup_Layer);
    out["Reward_Chip_Icon"] = dumpNode(Reward_Chip_Icon);
    out["Reward_Chip_Count"] = dumpLabel(Reward_Chip_Count);
    out["Reward_Popup_Image"] = dumpNode(Reward_Popup_Image);
    out["Reward_Light"] = dumpNode(Reward_Light);
    out["Reward_Coin"] = dumpNode(Reward_Coin);
    out["Reward_Message"] = dumpLabel(Reward_Message);
    out["Reward_Coin_Box"] = dumpNode(Reward_Coin_Box);
    out["Reward_Timer_Button"] = dumpNode(Reward_Timer_Button);
    out["Reward_Timer_Text"] = dumpLabel(Reward_Timer_Text);
    out["Watch_Again_Button"] = dumpNode(Watch_Again_Button);
    out["Chances_Badge"] = dumpNode(Chances_Badge);
    out["Chances_Badge_Text"] = dumpLabel(Chances_Badge_Text);
    out["Offer_Amount_Text"] = dumpLabel(Offer_Amount_Text);
    out["Hour_Off_Button"] = dumpNode(Hour_Off_Button);
    out["Reward_Close_Button"] = dumpNode(Reward_Close_Button);
}
