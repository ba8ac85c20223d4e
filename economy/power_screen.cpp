/*
 * Builds the screen that sells powers for chips and handles its touches. Setup lays out one row
 * per entry of kPacks and keeps each row's nodes at the pack number minus one, so a touched button
 * leads straight back to its price and powers. A purchase either goes through buyPowers at once,
 * with a short word over the button, or leads to the chip shop pushed on top of this screen.
 * Chips_Bool links the two screens: it is cleared before the shop opens, and a repeating check
 * waits for it to turn true before the chip count is redrawn.
 */
#include "economy/power_screen.h"

#include "common/globals.h"
#include "common/scene_factories.h"
#include "economy/balances.h"
#include "engine/action.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "screen_base/button_actions.h"
#include "screen_base/node_names.h"

namespace {

// Row heights from the top down, 76 apart. The index is the one used for kPacks, so the two tables
// have to stay in the same order and of the same length.
constexpr float kPackY[5] = {431, 355, 279, 203, 127};
constexpr engine::Color4 kBoughtColor{255, 232, 130, 255};
constexpr engine::Color4 kBoughtOutline{119, 21, 0, 255};

}  // namespace

std::unique_ptr<engine::Scene> Power_Screen::createScene() {
    return engine::sceneWithLayer<Power_Screen>();
}

bool Power_Screen::init() {
    addListeners();
    addSprite(this, "Daily_Reword_Bg_2.png", viewCentre(), "Background")->setScale(BackgroundScale);
    Content_Layer = addDesignLayer(this, "Content_Layer", 0);
    addSprite(Content_Layer, "Power_Pack_Bg.png", {568, 320}, "Power_Board");
    // Counting starts at 1 because the image and node names do, while the tables and node arrays
    // start at 0: i = 5 loads "Power_Pack_panel_5.png", sits at y = 127 and reads kPacks[4].
    for (int i = 1; i <= 5; ++i) {
        const Pack& pack = kPacks[i - 1];
        auto* panel = addSprite(Content_Layer, "Power_Pack_panel_" + std::to_string(i) + ".png",
                                {367, kPackY[i - 1]}, indexedName("Pack_Panel", i));
        const auto panelSize = panel->contentSize();
        auto* countText = addLabel(panel, pack.countText, 50, {panelSize.width / 2 - 55, panelSize.height / 2 + 2},
                                   indexedName("Pack_Count_Text", i));
        countText->setTextColor(kBrownTextColor);
        countText->enableShadow(kShadowColor, {-1, 0});
        auto* button = addSprite(Content_Layer, "Buy_Btn_2.png", {756, kPackY[i - 1]}, indexedName("Buy_Button", i));
        auto* priceText = addLabel(button, pack.priceText, 40, {125, 32}, indexedName("Pack_Price_Text", i));
        priceText->enableShadow(kShadowColor, {-1, 0});
        Pack_Panel[i - 1] = panel;
        Pack_Count_Text[i - 1] = countText;
        Buy_Button[i - 1] = button;
        Pack_Price_Text[i - 1] = priceText;
    }
    Close_Button = addSprite(Content_Layer, "Help_close_Btn.png", {981, 520}, "Close_Button");

    Chips_Panel = addSprite(this, "Mode_Chips_Penal.png", viewPoint(145, 605), "Chips_Panel");
    Chip_Icon = addSprite(this, "Mode_Chips.png", viewPoint(55, 605), "Chip_Icon");
    // 720 degrees in 2 seconds is one full turn per second, repeated for as long as the screen
    // lives.
    Chip_Icon->runAction(engine::act::repeatForever(engine::act::rotateBy(2.0f, 720)));
    Chip_Count = addLabel(Chips_Panel, count(Chips_Total), 30, {110, 20}, "Chip_Count");
    Chip_Count->enableShadow({255, 255, 255, 255}, {-1, 0});
    return true;
}

void Power_Screen::onTouchDown(engine::Vec2 point) {
    if (isHit(Close_Button, point)) {
        playClick();
        setToucheOff(1.0f);
        Close_Button->runAction(pressSquash());
        close();
        return;
    }
    // The loop does not stop at the first hit, so one touch buys one pack only as long as the
    // buttons do not overlap.
    for (int i = 1; i <= 5; ++i) {
        if (isHit(Buy_Button[i - 1], point)) pressBuy(i);
    }
}

// Takes a pack number from 1 to 5. The result of buyPowers picks the path: for pack 2 it is asked
// for 3 powers at 3000 chips, and only when it returns false does the shop open.
void Power_Screen::pressBuy(int pack) {
    playClick();
    setToucheOff(1.0f);
    Buy_Button[pack - 1]->runAction(pressSquash());
    const Pack& chosen = kPacks[pack - 1];
    if (buyPowers(chosen.price, chosen.powers)) {
        Chip_Count->setString(count(Chips_Total));
        showBought(pack);
        return;
    }
    // Cleared before the check is scheduled: a true left over from earlier would end Update_Coin
    // on its first run, before the shop had changed anything.
    Chips_Bool = false;
    schedule("Update_Coin", 0.1f, [this](float) { Update_Coin(); }, 0.9f);
    scheduleOnce("openChipShop", 0.5f, [] { engine::director().pushScene(createScreenScene(Screen::ChipShop)); });
}

// A short word that the powers were bought: it pops up over the pack's button and fades within a
// second, asks nothing and takes no touch, so buying goes on as before.
void Power_Screen::showBought(int pack) {
    using namespace engine::act;
    // The plural follows the number: pack 1 shows "+1 POWER", pack 2 "+3 POWERS".
    const int powers = kPacks[pack - 1].powers;
    auto* word = addLabel(Content_Layer, "+" + std::to_string(powers) + (powers == 1 ? " POWER" : " POWERS"), 40,
                          {756, kPackY[pack - 1]}, "Bought_Text", 1);
    word->setTextColor(kBoughtColor);
    word->enableOutline(kBoughtOutline, 3);
    word->setScale(0.6f);
    // Grows for 0.15 s, holds for 0.45 s, then rises and fades for 0.35 s, 0.95 s in all. Removing
    // itself at the end keeps repeated purchases from piling up labels.
    word->runAction(sequence(scaleTo(0.15f, 1.0f), delay(0.45f), spawn(moveBy(0.35f, {0, 14}), fadeTo(0.35f, 0)),
                             removeSelf()));
    // The price steps aside meanwhile, so the two texts never show through each other.
    Pack_Price_Text[pack - 1]->stopAllActions();
    // 0.1 + 0.6 + 0.25 s is also 0.95 s, so the price is fully back just as the word goes; change
    // the two sequences together. Stopping the earlier actions first keeps a quick second purchase
    // of the same pack from running two fades on one label.
    Pack_Price_Text[pack - 1]->runAction(sequence(fadeTo(0.1f, 0), delay(0.6f), fadeTo(0.25f, 255)));
}

// Called repeatedly until the flag is true, then uses the flag up and unschedules itself, so one
// visit to the shop gives one redraw.
void Power_Screen::Update_Coin() {
    if (!Chips_Bool) return;
    Chips_Bool = false;
    unschedule("Update_Coin");
    Chip_Count->setString(count(Chips_Total));
}

void Power_Screen::onBackKey() {
    close();
}

void Power_Screen::close() {
    Power_bool = true;
    popScreen();
}

// "Packs" holds the numbers that a purchase really uses, next to the texts shown for them; entry i
// of each array belongs to pack i + 1.
void Power_Screen::dumpState(nlohmann::json& out) const {
    engine::Json s = engine::Json::object();
    s["Touch_Listener"] = {{"enabled", acceptsTouches()}};
    engine::Json panels = engine::Json::array(), counts = engine::Json::array(), buttons = engine::Json::array(),
                 prices = engine::Json::array(), packs = engine::Json::array();
    for (int i = 0; i < 5; ++i) {
        panels.push_back(dumpNode(Pack_Panel[i]));
        counts.push_back(dumpLabel(Pack_Count_Text[i]));
        buttons.push_back(dumpNode(Buy_Button[i]));
        prices.push_back(dumpLabel(Pack_Price_Text[i]));
        packs.push_back({{"powers", kPacks[i].powers}, {"price", kPacks[i].price}});
    }
    s["Packs"] = std::move(packs);
    s["Pack_Panel"] = std::move(panels);
    s["Pack_Count_Text"] = std::move(counts);
    s["Buy_Button"] = std::move(buttons);
    s["Pack_Price_Text"] = std::move(prices);
    s["Close_Button"] = dumpNode(Close_Button);
    s["Chips_Panel"] = dumpNode(Chips_Panel);
    s["Chip_Count"] = dumpLabel(Chip_Count);
    out["Power_Screen"] = std::move(s);
}
