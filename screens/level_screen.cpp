// The level screen: creation, the stake rules, touches (knob, buttons, level boxes), the refresh
// after a pushed screen and the dump.
#include "screens/level_screen.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "common/globals.h"
#include "common/saved_keys.h"
#include "engine/action.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "screen_base/button_actions.h"
#include "screen_base/screen_nodes.h"
#include "table/stake.h"

namespace {

// The slider's track in Bet_Layer coordinates, not view coordinates: 360 points long, with the
// knob's y fixed.
constexpr float kSliderLeft = 370;
constexpr float kSliderRight = 730;
constexpr float kSliderY = 120;
constexpr float kSliderLength = kSliderRight - kSliderLeft;
// A level tap never selects a row above this one.
constexpr int kHighestTapRow = 15;
// Longer than the 0.5 s a shop button waits before its push, so a second tap cannot queue another
// push in between.
constexpr float kPressLockSeconds = 0.75f;
// Outlasts the 0.4 s press bounce, which therefore plays out during the fade.
constexpr float kFadeSeconds = 0.5f;
// Box centres in design points, 280 apart; viewPoint maps them to the view.
const float kBoxX[4] = {150, 430, 710, 990};
constexpr float kBoxY = 410;
constexpr engine::Color4 kSelectedText{240, 244, 109, 255};

}  // namespace

std::unique_ptr<engine::Scene> Level_Screen::createScene() {
    return engine::sceneWithLayer<Level_Screen>();
}

// ---- the stake rules -------------------------------------------------------------------------------

int Level_Screen::stakeAt(int row, int level) {
    // The table is flat, 20 rows of 8 levels, so row 2 of level 1 is entry 17. A row or level
    // outside it gives a stake of 0 instead of a read past the array.
    if (row < 0 || row >= 20 || level < 0 || level >= 8) return 0;
    return Bet_Priz[row * 8 + level];
}

// Keeps the stake as close as possible to the shown one when the level changes: the last row from
// 2 to 15 whose stake does not exceed it. If even row 2 costs more, row 1 is taken, whatever its
// own stake is.
int Level_Screen::rowForLevel(int shownStake, int level) {
    if (shownStake < stakeAt(2, level)) return 1;
    int row = 2;
    for (int r = 2; r <= kHighestTapRow; ++r) {
        if (stakeAt(r, level) <= shownStake) row = r;
    }
    return row;
}

int Level_Screen::knobXForRow(int row, int level) {
    // The division is done in whole numbers first, so the step is cut down: with a MAX_Bat of 7 it
    // is 360 / 7 = 51, and row 3 sits at 370 + 2 * 51 = 472. Row 1 is exactly the left end, while
    // the highest row stays at least one step short of the right end.
    return (static_cast<int>(kSliderLength) / MAX_Bat[level]) * (row - 1) + static_cast<int>(kSliderLeft);
}

// Counts steps back from the right end. With 15 rows, x = 550 gives 180 * 15 / 360 = 7.5, rounded
// to 8, so row 15 - 8 + 1 = 8; x = 370 gives 15 steps and row 1.
int Level_Screen::rowForDrag(float x, int level) {
    const int highest = MAX_Bat[level];
    if (x < kSliderLeft) return 1;
    if (x > kSliderRight) return highest;
    // The floor of 0.5 rounds to one step, so a knob close to the right end gives the highest row
    // and not the one after it.
    const double steps = std::max((static_cast<double>(kSliderRight) - x) * highest / kSliderLength, 0.5);
    // std::round takes halves away from zero.
    return highest - static_cast<int>(std::round(steps)) + 1;
}

// ---- creation ----------------------------------------------------------------------------------------

bool Level_Screen::init() {
    // The chip count is loaded into the global before buildNodes prints it.
    Chips_Total = engine::store().getInt(saved_key::Chips_Total);
    Bet_Level = 1;
    // Row 1 matches the knob, which buildNodes places at the left end of the track.
    Bet_Row = 1;

    Touch_Listener = addTouchListener(engine::touchListenerCalling(this));
    Key_Listener = addKeyListener(engine::keyListenerCalling(this));

    // The nodes must exist first: showStake and colourBoxes write into the labels, rings and ticks
    // made here.
    buildNodes();
    showStake();
    colourBoxes();
    return true;
}

// The fields are plain pointers to nodes owned by their parents. Labels, coin, ring and tick are
// children of their box, so their positions are relative to it and they follow its bounce.
void Level_Screen::buildNodes() {
    using namespace screens;
    Background = addSprite(this, "Level_Bg.png", viewCentre(), "Background");
    Background->setScale(BackgroundScale);
    for (int i = 1; i <= 4; ++i) {
        auto* box = addSprite(this, "Level_pop.png", viewPoint(kBoxX[i - 1], kBoxY), indexedName("Level_Box", i));
        Level_Box[i - 1] = box;
        // The selected box is told by a ring round it and a tick on its corner, not by colour alone.
        const auto boxSize = box->contentSize();
        Selected_Ring[i - 1] = addSprite(box, "Level_Selected.png", {boxSize.width / 2, boxSize.height / 2},
                                         indexedName("Selected_Ring", i), -1);
        Selected_Tick[i - 1] = addSprite(box, "Level_Check.png", {boxSize.width - 18, boxSize.height - 18},
                                         indexedName("Selected_Tick", i), 1);
        Goal_Title[i - 1] = addLabel(box, "GOAL", 30, {135, 176}, indexedName("Goal_Title", i));
        // Goal_L_Prize is indexed by the level itself, 1 to 4, while the node arrays start at 0.
        Goal_Text[i - 1] = addLabel(box, std::to_string(Goal_L_Prize[i]), 30, {130, 142}, indexedName("Goal_Text", i));
        Level_Coin[i - 1] =
            addSprite(box, "Level_Coin_" + std::to_string(i) + ".png", {75, 48}, indexedName("Level_Coin", i));
        Points_Title[i - 1] = addLabel(box, "POINTS", 30, {169, 82}, indexedName("Points_Title", i));
        // Left empty here; showStake fills in the win, which depends on the stake.
        Win_Text[i - 1] = addLabel(box, "", 30, {162, 45}, indexedName("Win_Text", i));
    }
    Grass_Up = addSprite(this, "Level_grass_up.png", viewPoint(568, 562), "Grass_Up");
    Grass_Up->setScale(BackgroundScale);
    Grass_Back = addSprite(this, "Level_grass_back.png", viewPoint(568, 49), "Grass_Back");
    Grass_Back->setScale(BackgroundScale);

    auto layer = engine::Layer::create();
    // The layer is offset as a whole, so its children use plain design points, and a touch has to
    // be converted to this layer before it is compared with the slider.
    layer->setPosition(GameLayerPositionX, GameLayerPositionY);
    layer->setName("Bet_Layer");
    Bet_Layer = addChild(std::move(layer));
    Start_Button = addSprite(Bet_Layer, "Start_Btn.png", {935, 115}, "Start_Button");
    Bet_Panel = addSprite(Bet_Layer, "Bet_Back_penal.png", {550, 120}, "Bet_Panel");
    Bet_Knob = addSprite(Bet_Layer, "BET_Btn.png", {kSliderLeft, kSliderY}, "Bet_Knob");
    // A child of the knob, so the stake text moves along with it.
    Bet_Text = addLabel(Bet_Knob, "", 30, {Bet_Knob->contentSize().width / 2 - 5, 100}, "Bet_Text");
    Bet_Text->setTextColor(kWhite);

    Back_Button = addSprite(this, "setting_Previous.png", viewPoint(45, 608), "Back_Button");
    Power_Panel = addSprite(this, "Booster_Penal.png", viewPoint(934, 610), "Power_Panel");
    Power_Button = addSprite(this, "Booster_Btn.png", viewPoint(1015, 610), "Power_Button");
    Power_Button->runAction(boosterPulse());
    Power_Count = addCountLabel(Power_Panel, std::to_string(Power_Total), {104, 33}, "Power_Count");
    Chips_Panel = addSprite(this, "Mode_Chips_Penal.png", viewPoint(215, 605), "Chips_Panel");
    Chips_Button = addSprite(this, "Mode_Chips_Btn.png", viewPoint(330, 603), "Chips_Button");
    Chip_Icon = addSprite(this, "Mode_Chips.png", viewPoint(125, 603), "Chip_Icon");
    // 720 degrees in 2 s is one turn a second.
    Chip_Icon->runAction(engine::act::repeatForever(engine::act::rotateBy(2.0f, 720)));
    const auto panel = Chips_Panel->contentSize();
    Chip_Count = addCountLabel(Chips_Panel, std::to_string(Chips_Total), {panel.width / 2, panel.height / 2},
                               "Chip_Count");
}

void Level_Screen::showStake() {
    // All four boxes show the win for this one stake, the selected level's, so each change of row
    // or level has to call this again.
    const int stake = stakeAt(Bet_Row, Bet_Level);
    Bet_Text->setString(std::to_string(stake));
    for (int i = 1; i <= 4; ++i) Win_Text[i - 1]->setString(std::to_string(winFor(stake, i)));
}

void Level_Screen::colourBoxes() {
    for (int i = 1; i <= 4; ++i) {
        const bool selected = i == Bet_Level;
        Selected_Ring[i - 1]->setVisible(selected);
        Selected_Tick[i - 1]->setVisible(selected);
        // Every box is restyled, not just the new one, so that the box selected before loses its
        // colour and outline.
        for (auto* label : {Goal_Title[i - 1], Goal_Text[i - 1], Points_Title[i - 1], Win_Text[i - 1]}) {
            label->setTextColor(selected ? kSelectedText : screens::kBrown);
            if (selected) {
                label->enableOutline(screens::kBrown, 2);
            } else {
                label->disableOutline();
            }
        }
    }
}

// ---- touches ------------------------------------------------------------------------------------------

void Level_Screen::set_touch_off() {
    Touch_Listener->setEnabled(false);
}

void Level_Screen::set_touch_on() {
    Touch_Listener->setEnabled(true);
}

void Level_Screen::pressLock() {
    set_touch_off();
    // Restarts the wait, so touches come back 0.75 s after the latest press, not after an earlier
    // one.
    unschedule("set_touch_on");
    scheduleOnce("set_touch_on", kPressLockSeconds, [this] { set_touch_on(); });
}

engine::Vec2 Level_Screen::subLayerPoint(engine::Vec2 world) const {
    return Bet_Layer->convertToNodeSpace(world);
}

void Level_Screen::onTouchesBegan(const std::vector<engine::Touch>& touches) {
    if (touches.empty()) return;
    const auto point = touches.front().location;
    using screens::isHit;
    // The first match wins, so the knob comes before the buttons. A touch on it only starts the
    // drag; the stake does not change until the finger moves.
    if (isHit(Bet_Knob, point)) {
        Dragging = true;
    } else if (isHit(Chips_Button, point)) {
        pressShopButton(Chips_Button, Screen::ChipShop);
    } else if (isHit(Power_Button, point)) {
        pressShopButton(Power_Button, Screen::PowerPack);
    } else if (isHit(Back_Button, point)) {
        pressBack();
    } else if (isHit(Start_Button, point)) {
        pressStart();
    }
    // The level boxes take the same touch whatever was hit above.
    for (int i = 1; i <= 4; ++i) {
        if (isHit(Level_Box[i - 1], point)) pressLevel(i);
    }
}

void Level_Screen::onTouchesMoved(const std::vector<engine::Touch>& touches) {
    // Only a touch that began on the knob moves it, but the finger may then leave the knob and the
    // drag goes on.
    if (!Dragging || touches.empty()) return;
    dragKnobTo(subLayerPoint(touches.front().location).x);
}

void Level_Screen::onTouchesEnded(const std::vector<engine::Touch>&) {
    // Ends the drag wherever the finger is lifted; the row chosen by the last move stays.
    Dragging = false;
}

void Level_Screen::dragKnobTo(float x) {
    Bet_Row = rowForDrag(x, Bet_Level);
    // The knob follows the finger within the track and does not snap to its row. With 15 rows, x =
    // 550 selects row 8 and the knob stays at 550, although knobXForRow would put it at 538.
    Bet_Knob->setPosition(std::clamp(x, kSliderLeft, kSliderRight), kSliderY);
    showStake();
}

void Level_Screen::pressLevel(int level) {
    Level_Box[level - 1]->runAction(screens::pressBounce());
    pressLock();
    // Must be worked out before Bet_Level changes, as the shown stake is read from the old level's
    // column.
    const int row = rowForLevel(stakeAt(Bet_Row, Bet_Level), level);
    Bet_Level = level;
    Bet_Row = row;
    // The step between rows depends on the level's MAX_Bat, so the knob has to move even when the
    // row number stays the same.
    Bet_Knob->setPosition(static_cast<float>(knobXForRow(row, level)), kSliderY);
    showStake();
    colourBoxes();
}

// Both buttons clear the chips flag; the pushed screen sets the flag of what it changed.
void Level_Screen::pressShopButton(engine::Sprite* button, Screen screen) {
    pressLock();
    screens::playEffect(screens::kTapSound);
    button->runAction(screens::pressBounce());
    Chips_Bool = false;
    // The push waits 0.5 s, enough for the 0.4 s bounce, and the refresh starts at 0.9 s, after
    // the push.
    pushEconomyScreen(screen, 0.9f, 0.5f);
}

// Builds the scene at once but may push it later. The refresh is scheduled before either path, so
// both end with Update_Coin running every 0.1 s once refreshDelay has passed.
void Level_Screen::pushEconomyScreen(Screen screen, float refreshDelay, float pushDelay) {
    auto scene = createScreenScene(screen);
    schedule("Update_Coin", 0.1f, [this](float) { Update_Coin(); }, refreshDelay);
    if (pushDelay <= 0) {
        engine::director().pushScene(std::move(scene));
        return;
    }
    // Held until the button's bounce has been seen.
    auto held = std::make_shared<std::unique_ptr<engine::Scene>>(std::move(scene));
    scheduleOnce("push_screen", pushDelay, [held] { engine::director().pushScene(std::move(*held)); });
}

void Level_Screen::pressBack() {
    // No timer is set to turn touches on again, because the screen is being left.
    set_touch_off();
    screens::playEffect(screens::kTapSound);
    Back_Button->runAction(screens::pressBounce());
    leaveFor(Screen::ModeSelection);
}

// A push or refresh still pending would land on the next screen once the fade is over.
void Level_Screen::leaveFor(Screen screen) {
    set_touch_off();
    // Keys have their own listener, so turning touches off is not enough: Back during the fade
    // would start a second scene change.
    Key_Listener->setEnabled(false);
    // Also drops the set_touch_on that pressStart has just scheduled, so the touches stay off
    // while the screen fades.
    unscheduleAll();
    engine::director().replaceScene(createScreenScene(screen), kFadeSeconds);
}

// A new table on the same stake from the table itself takes the stake again (table/stake.h).
void Level_Screen::pressStart() {
    screens::playEffect(screens::kTapSound);
    set_touch_off();
    Start_Button->runAction(screens::pressBounce());
    // Touches are off already; this adds the timer that brings them back if the stake cannot be
    // taken and the player returns from the shop.
    pressLock();
    // The stake is taken before the table scene is created; when this returns false the chip shop
    // opens at once, without the delay the shop buttons use.
    if (!takeStake(stakeAt(Bet_Row, Bet_Level), Bet_Level)) {
        // Nothing is taken; the stake stays selected for the return.
        Chips_Bool = false;
        pushEconomyScreen(Screen::ChipShop, 0.5f, 0);
        return;
    }
    // Written directly because Update_Coin is not scheduled until a shop has been opened, and
    // leaveFor stops it anyway.
    Chip_Count->setString(std::to_string(Chips_Total));
    // The table reads the goal, stake and win as it is built.
    leaveFor(Screen::Table);
}

void Level_Screen::onKeyReleased(engine::KeyCode key) {
    if (key != engine::KeyCode::Back) return;
    // The press lock does not cover keys, so Back also works right after a shop button; leaveFor
    // then cancels the push that was waiting.
    leaveFor(Screen::ModeSelection);
}

// Clears neither flag and stays scheduled: from the first return on, the counts follow the globals.
void Level_Screen::Update_Coin() {
    // Either flag refreshes both counts, so it does not matter which shop made the change.
    if (!Chips_Bool && !Power_bool) return;
    Chip_Count->setString(std::to_string(Chips_Total));
    Power_Count->setString(std::to_string(Power_Total));
}

void Level_Screen::dumpState(nlohmann::json& out) const {
    using screens::describe;
    // The element type is deduced, so arrays of labels reach the label overload of describe and
    // keep their text, while sprites use the node overload.
    auto each = [](auto* const (&nodes)[4]) {
        engine::Json list = engine::Json::array();
        for (const auto* n : nodes) list.push_back(describe(n));
        return list;
    };
    engine::Json s = engine::Json::object();
    s["Touch_Listener"] = {{"enabled", Touch_Listener->isEnabled()}};
    s["Key_Listener"] = {{"enabled", Key_Listener->isEnabled()}};
    s["Bet_Row"] = Bet_Row;
    s["Dragging"] = Dragging;
    // Looked up from the row and level, not read from the label, so a dump can reveal a text that
    // was not updated.
    s["Stake"] = stakeAt(Bet_Row, Bet_Level);
    s["Background"] = describe(Background);
    s["Level_Box"] = each(Level_Box);
    s["Goal_Title"] = each(Goal_Title);
    s["Goal_Text"] = each(Goal_Text);
    s["Level_Coin"] = each(Level_Coin);
    s["Selected_Ring"] = each(Selected_Ring);
    s["Selected_Tick"] = each(Selected_Tick);
    s["Points_Title"] = each(Points_Title);
    s["Win_Text"] = each(Win_Text);
    for (int i = 0; i < 4; ++i) {
        // The colour shows which box is styled as selected; it is added to the entries that each()
        // has just made, so the list must be stored first.
        const auto c = Win_Text[i]->textColor();
        s["Win_Text"][i]["color"] = {c.r, c.g, c.b};
    }
    s["Grass_Up"] = describe(Grass_Up);
    s["Grass_Back"] = describe(Grass_Back);
    s["Bet_Layer"] = describe(Bet_Layer);
    s["Start_Button"] = describe(Start_Button);
    s["Bet_Panel"] = describe(Bet_Panel);
    s["Bet_Knob"] = describe(Bet_Knob);
    s["Bet_Text"] = describe(Bet_Text);
    s["Back_Button"] = describe(Back_Button);
    s["Power_Panel"] = describe(Power_Panel);
    s["Power_Button"] = describe(Power_Button);
    s["Power_Count"] = describe(Power_Count);
    s["Chips_Panel"] = describe(Chips_Panel);
    s["Chips_Button"] = describe(Chips_Button);
    s["Chip_Icon"] = describe(Chip_Icon);
    s["Chip_Count"] = describe(Chip_Count);
    // False until the first shop push, then true until the screen is left.
    s["Update_Coin_Scheduled"] = isScheduled("Update_Coin");
    out["Level_Screen"] = std::move(s);
}
