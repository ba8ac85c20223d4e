// The four powers (double, joker, free roll, second chance): their offers, pressing them, spending
// from the saved stock, and the joker panel where the joker die takes a face.
#include "common/globals.h"
#include "common/saved_keys.h"
#include "common/scene_factories.h"
#include "engine/action.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "screen_base/button_actions.h"
#include "screen_base/screen_layer.h"
#include "screen_base/node_names.h"
#include "table/play_area.h"
#include "table/table_style.h"

namespace {

constexpr int kDoublePower = 1;
constexpr int kJokerPower = 2;
constexpr int kFreeRollPower = 3;

std::string powerImage(int power) {
    return "Power_" + std::to_string(power) + ".png";
}
std::string litPowerImage(int power) {
    return "Power_Pake_" + std::to_string(power) + ".png";
}

}  // namespace

// An offered power is lit: full opacity, alternating its plain and lit images.
void Play_Area::offerPower(int power) {
    auto* icon = powerIcon(power);
    icon->stopAllActions();
    icon->setOpacity(kLit);
    icon->runAction(
        engine::act::repeatForever(engine::act::animate({powerImage(power), litPowerImage(power)}, 0.3f)));
}

void Play_Area::withdrawPower(int power) {
    auto* icon = powerIcon(power);
    icon->stopAllActions();
    icon->setOpacity(kDimmed);
    icon->setImage(powerImage(power));
}

void Play_Area::touchPowerButtons(engine::Vec2 point) {
    for (int k = 1; k <= 4; ++k) {
        if (isHit(powerIcon(k), point) && powerIcon(k)->opacity() == kLit) pressPower(k);
    }
}

// The offer ends with the press, whatever follows.
void Play_Area::pressPower(int power) {
    lockTouch(0.5f);
    powerIcon(power)->runAction(engine::act::sequence(pressSquash(), engine::act::fadeTo(0, kDimmed)));
    if (Power_Total > 0) {
        spendPower();
        playClick();
        Power_Used[power - 1] = true;
        markRoundPower(power);
        if (power == kDoublePower) useDouble();
        if (power == kFreeRollPower) useFreeRoll();
    } else if (power == kJokerPower) {
        withdrawPower(kJokerPower);
    } else {
        openPowerPackScreen();
    }
}

// The stock is a balance: the global first, then the saved key.
void Play_Area::spendPower() {
    Power_Total -= 1;
    Power_Count_Label->setString(std::to_string(Power_Total));
    engine::store().setInt(saved_key::Power_Total, Power_Total);
    engine::store().flush();
}

// The first hidden mark of the round's score row shows the power.
void Play_Area::markRoundPower(int power) {
    if (!roundInPlay()) return;
    for (auto* mark : Score_Row_Power[Round_No - 1]) {
        if (!mark || mark->isVisible()) continue;
        mark->setImage(powerImage(power));
        mark->setVisible(true);
        return;
    }
}

// Banks the turn and doubles the round's score.
void Play_Area::useDouble() {
    Farkle_Saved = false;
    Skip_Commit = false;
    withdrawPower(kDoublePower);
    withdrawPower(kFreeRollPower);
    Double_Used = true;
    Has_Score = true;
    Free_Roll = false;
    Help_Throws = 0;
    Next_Roll_Sign->setVisible(false);
    // Right after a throw the round already holds everything kept before it.
    if (!Fresh_Throw) commitTurn();
    Tap_Hint->stopAllActions();
    Tap_Hint->setVisible(false);
    set_touch_off();
    engine::audio().playEffect("New_Round_Sound.mp3");
    scheduleOnce("Play_Round_Chack", 0.2f, [this] { Play_Round_Chack(); });
    dimBankButton();

    if (!roundInPlay()) return;
    const int points = Round_Score[Round_No];
    if (Board_Rows_Used >= 1) Row_Points[Board_Rows_Used - 1] = 2 * points;
    Round_Score[Round_No] = 2 * points;
    Game_Score += points;
    Score_Row_Points_Label[Round_No - 1]->setString(std::to_string(2 * points));
}

// Six fresh dice in the same round, keeping the turn's points.
void Play_Area::useFreeRoll() {
    using namespace engine::act;
    Farkle_Saved = false;
    Skip_Commit = false;
    Free_Roll_Used = true;
    withdrawPower(kFreeRollPower);
    set_touch_off();
    Next_Roll_Sign->stopAllActions();
    Next_Roll_Sign->setVisible(true);
    Help_Throws += 1;
    Next_Roll_Sign->setScale(0);
    Next_Roll_Sign->runAction(
        sequence(scaleTo(0.5f, 1.0f), repeatForever(sequence(scaleTo(0.2f, 0.9f), scaleTo(0.2f, 1.0f)))));
    starBurstFromCup();
    ++Free_Roll_Count;
    engine::audio().playEffect("free_roll.mp3");
    Next_Round_fun();
}

// The power pack screen goes over the table; the table redraws its count when it comes back.
void Play_Area::openPowerPackScreen() {
    Power_bool = false;
    schedule("Update_Coin", 0.1f, [this](float) { Update_Coin(); });
    engine::director().pushScene(createScreenScene(Screen::PowerPack));
}

void Play_Area::Joker_Penal_Create() {
    if (Joker_Panel_Open) {
        Joker_Panel_Open = false;
        isPoppupOpen = false;
        closeModal(Joker_Panel);
        return;
    }
    Joker_Panel_Open = true;
    isPoppupOpen = true;
    openModal(Joker_Panel);
    auto* layer = Joker_Panel.layer;
    Joker_Panel_Image = addSprite("Joker_penal.png", {568, 320}, "Joker_Panel_Image", layer);
    // Side by side, 5 points apart, from x = 460 on, in whole points.
    int x = 460;
    for (int face = 1; face <= 6; ++face) {
        auto* button = addSprite("Joker_dice_" + std::to_string(face) + ".png", {static_cast<float>(x), 320},
                                 indexedName("Joker_Face_Button", face), layer);
        button->setTag(face);
        Joker_Face_Button[face - 1] = button;
        x += static_cast<int>(button->contentSize().width) + 5;
    }
}

// The joker die takes the chosen face and the throw is tested again with it.
void Play_Area::pressJokerFace(int face) {
    set_touch_off();
    playClick();
    auto* button = Joker_Face_Button[face - 1];
    button->runAction(pressSquash());
    const int chosen = button->tag();
    if (auto* joker = Dice[5]) {
        joker->setTag(chosen);
        joker->setImage("Play_Dice_" + std::to_string(chosen) + ".png");
    }
    Face_Count[chosen - 1] += 1;
    Face_Dice[chosen - 1][6] = 6;
    scheduleOnce("Joker_Penal_Create", 0.3f, [this] { Joker_Penal_Create(); });
    Dice_Animation();
}
