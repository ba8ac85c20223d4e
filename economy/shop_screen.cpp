/*
 * Runs a screen that gives chips for watching a video, with one row built from a table. init()
 * builds the nodes and the hidden reward popup, after which update() polls Offer every frame. A
 * touch goes to Offer first, and the screen's own buttons see it when Offer does not take it.
 * Offer reaches back through the hooks to redraw the balance and the row's amount. The close
 * button and the back key both leave through close().
 */
#include "economy/shop_screen.h"

#include <cstdio>

#include "common/globals.h"
#include "engine/action.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "screen_base/button_actions.h"
#include "services/comman_bridge.h"

namespace {

constexpr int kTextTag = 10000;
// The rows hang from the top, 8 points apart.
constexpr float kFirstRowY = 455;
constexpr float kRowGap = 8;

struct ShopRow {
    const char* picture;
    const char* priceText;
    const char* buttonText;
};
// The shop sells one thing: chips for a video.
constexpr ShopRow kRows[] = {{"Chips_Level_6.png", "FREE CHIPS", "WATCH"}};

// The label is returned as the parent's child, so its position is in the parent's coordinates. All
// text made here carries the same tag, kTextTag, so the tag marks a kind of label and not a single
// one.
engine::Label* addShadowedText(engine::Node* parent, const std::string& text, float size, engine::Vec2 position,
                               const std::string& name) {
    auto* label = addLabel(parent, text, size, position, name);
    label->setTextColor(kBrownTextColor);
    label->enableShadow(kShadowColor, {-1, 0});
    label->setTag(kTextTag);
    return label;
}

}  // namespace

std::unique_ptr<engine::Scene> Shop_Screen::createScene() {
    return engine::sceneWithLayer<Shop_Screen>();
}

// Static because Offer's member initialiser calls it while the screen is still being constructed.
// The two video buttons sit at nearly the same place, y 193 and 185, which works because one of
// them shows at a time.
RewardOfferStyle Shop_Screen::shopStyle() {
    RewardOfferStyle style;
    style.fixedChipAmount = true;
    style.popup.timerButton = {560, 52};
    style.popup.watchAgainButton = {568, 193};
    style.popup.hourOffButton = {568, 185};
    style.popup.watchAgainIconScale = 0.8f;
    return style;
}

// Runs while Offer is being constructed, before the node pointers declared after it are
// initialised. The lambdas therefore capture this and read the members when they are called, not
// here.
RewardOfferHooks Shop_Screen::hooks() {
    RewardOfferHooks hooks;
    hooks.redrawCounts = [this] { redrawChips(); };
    // The row shows the plain amount; the shop has no countdown of its own.
    hooks.showRewardAmount = [this](const char*, int amount) {
        // The label exists only once buildRows() has run, hence the test.
        if (Free_Chips_Amount) Free_Chips_Amount->setString(count(amount));
    };
    return hooks;
}

bool Shop_Screen::init() {
    addListeners();
    addSprite(this, "Daily_Reword_Bg_2.png", viewCentre(), "Background")->setScale(BackgroundScale);
    Content_Layer = addDesignLayer(this, "Content_Layer", 0);
    addSprite(Content_Layer, "Shop_Bg.png", {568, 320}, "Shop_Board");
    buildRows();
    Close_Button = addSprite(Content_Layer, "Help_close_Btn.png", {1047, 554}, "Close_Button");

    Chips_Panel = addSprite(this, "Mode_Chips_Penal.png", viewPoint(215, 605), "Chips_Panel");
    Chip_Icon = addSprite(this, "Mode_Chips.png", viewPoint(125, 603), "Chip_Icon");
    // 720 degrees in 2 seconds is one full turn a second, without end.
    Chip_Icon->runAction(engine::act::repeatForever(engine::act::rotateBy(2.0f, 720)));
    const auto panel = Chips_Panel->contentSize();
    // The label is a child of the panel, so it is placed from the panel's own size: in a panel 200
    // wide it would sit at x 105.
    Chip_Count = addLabel(Chips_Panel, count(Chips_Total), 30, {panel.width / 2 + 5, panel.height / 2}, "Chip_Count");
    Chip_Count->enableShadow({255, 255, 255, 255}, {-1, 0});

    scheduleUpdate();
    createRewardDonePopup();
    return true;
}

// Pictures and plates keep separate y values because their heights may differ. A picture 100 high
// would put the next one at 455 - 100 - 8 = 347. The members are overwritten on each pass, so
// touches and dumps know the last row built.
void Shop_Screen::buildRows() {
    float pictureY = kFirstRowY;
    float plateY = kFirstRowY;
    for (const auto& row : kRows) {
        Free_Chips_Picture = addSprite(Content_Layer, row.picture, {245, pictureY}, "Free_Chips_Picture");
        Free_Chips_Amount = addShadowedText(Free_Chips_Picture, count(earnCoinForVideoShow), 30, {165, 33},
                                            "Free_Chips_Amount");
        Price_Panel = addSprite(Content_Layer, "Price_Penal.png", {605, plateY}, "Price_Panel");
        addShadowedText(Price_Panel, row.priceText, 35, {100, 33}, "Price_Text");
        Watch_Button = addSprite(Content_Layer, "Buy_Btn.png", {925, plateY}, "Watch_Button");
        addShadowedText(Watch_Button, row.buttonText, 45, {100, 33}, "Watch_Text");
        pictureY -= Free_Chips_Picture->contentSize().height + kRowGap;
        plateY -= Price_Panel->contentSize().height + kRowGap;
    }
}

void Shop_Screen::update(float) {
    Offer.poll();
}

void Shop_Screen::redrawChips() {
    Chip_Count->setString(count(Chips_Total));
}

void Shop_Screen::onTouchDown(engine::Vec2 point) {
    if (Offer.routeTouch(point)) return;
    if (isHit(Close_Button, point)) {
        setToucheOff(1.0f);
        playClick();
        // The squash must start before close(), which pops the screen.
        Close_Button->runAction(pressSquash());
        close();
        return;
    }
    // No touch lock here: a second tap lands on the offer panel the first one opened.
    if (isHit(Watch_Button, point) && Watch_Button->runningActionCount() == 0 && Watch_Button->opacity() == kLit) {
        // The running-action test drops taps while the last press squash still plays, and the
        // opacity test drops them while the button is not fully lit.
        playClick();
        Watch_Button->runAction(pressSquash());
        auto* bridge = CommanBridge::getInstance();
        if (bridge->isInternetConnected()) {
            showRewardVideoAd(earnCoinForVideoShow, true);
        } else {
            bridge->showNetworkErrorMessage();
        }
    }
}

void Shop_Screen::onBackKey() {
    close();
}

// The back key comes here without asking Offer, so an offer panel may still be open. leaveScreen()
// therefore has to run before the pop.
void Shop_Screen::close() {
    Offer.leaveScreen();
    Chips_Bool = true;
    popScreen();
}

void Shop_Screen::dumpState(nlohmann::json& out) const {
    engine::Json s = engine::Json::object();
    s["Touch_Listener"] = {{"enabled", acceptsTouches()}};
    s["Free_Chips_Picture"] = dumpNode(Free_Chips_Picture);
    s["Free_Chips_Amount"] = dumpLabel(Free_Chips_Amount);
    s["Price_Panel"] = dumpNode(Price_Panel);
    s["Watch_Button"] = dumpNode(Watch_Button);
    s["Close_Button"] = dumpNode(Close_Button);
    s["Chips_Panel"] = dumpNode(Chips_Panel);
    s["Chip_Count"] = dumpLabel(Chip_Count);
    Offer.dump(s);
    out["Shop_Screen"] = std::move(s);
}
