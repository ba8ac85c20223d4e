// The spin: the step draw, the decelerating turn with its ticks, the sector under the pointer and
// the snap to its middle, the prize paid into the saved totals and the result popup.
#include <cmath>
#include <cstdio>

#include "common/globals.h"
#include "common/saved_keys.h"
#include "economy/balances.h"
#include "economy/daily_coin.h"
#include "engine/action.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/random.h"
#include "services/comman_bridge.h"

namespace {

constexpr int kFirstTickStep = 51;
constexpr float kStepSeconds = 0.1f;
constexpr float kTickLockSeconds = 0.2f;

enum class PrizeKind { Chips, Powers, ChipsAndPower };

PrizeKind kindOf(int prizeIndex) {
    switch (prizeIndex) {
        case 2:
        case 4:
        case 8:
            return PrizeKind::Chips;
        case 1:
        case 3:
        case 5:
        case 7:
            return PrizeKind::Powers;
        default:
            return PrizeKind::ChipsAndPower;
    }
}

std::string format(const char* pattern, int a, int b = 0) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

}  // namespace

int Daily_Coin::sectorOf(int angle) {
    int a = angle % 360;
    if (a < 0) a += 360;
    // Zero is the boundary between sectors 8 and 1: it belongs to the lower one, 8 (at 360).
    if (a == 0) return 8;
    return (a + 44) / 45;
}

void Daily_Coin::spinWheel() {
    Back_Button->setScale(0);
    Prize_Amount = 0;
    Spin_Allowed = false;
    Spin_Step = engine::randomInt(50, 70);
    Rotation_chack();
    schedule("Rotation_chack", kStepSeconds, [this](float) { Rotation_chack(); });
}

// One step of the turn: the wheel turns by the step in 0.1 s and the next step is one degree
// shorter, so a draw of n turns the wheel n (n + 1) / 2 degrees in n tenths of a second.
void Daily_Coin::Rotation_chack() {
    if (Spin_Step == 0) {
        Chack_Chips();
        unschedule("Rotation_chack");
        Wheel_Pointer->stopAllActions();
        Wheel_Pointer->setRotation(0);
        spinWheelDone();
        return;
    }
    if (Spin_Step >= kFirstTickStep && !Tick_Lock) {
        Tick_Lock = true;
        engine::audio().stopAllEffects();
        engine::audio().playEffect("bottlesound.mp3");
        scheduleOnce("sound_true", kTickLockSeconds, [this] { sound_true(); });
    }
    Wheel->runAction(engine::act::rotateBy(kStepSeconds, static_cast<float>(Spin_Step)));
    Spin_Step -= 1;
}

void Daily_Coin::sound_true() {
    Tick_Lock = false;
}

// The wheel rests on a whole number of degrees (a sum of whole steps): the angle is rounded, not
// truncated, so a reading a hair below it cannot fall into the sector before.
void Daily_Coin::Chack_Chips() {
    const int rotation = static_cast<int>(std::lround(Wheel->rotation()));
    Wheel_Angle = ((rotation % 360) + 360) % 360;
    const int sector = sectorOf(rotation);
    Prize_Index = 9 - sector;
    Wheel->stopAllActions();
    Wheel->runAction(engine::act::rotateTo(kStepSeconds, static_cast<float>(45 * sector - 23)));
}

// The prize, the spin used up and the countdown to the next one go in one flush: a kill can leave
// neither the prize with the spin nor a used spin without its countdown.
void Daily_Coin::spinWheelDone() {
    Prize_Amount = free_Chip[Prize_Index];
    Prize_Powers = 0;
    if (Prize_Extra_Icon) Prize_Extra_Icon->removeFromParent();
    Prize_Extra_Icon = nullptr;
    engine::store().setBool(saved_key::isSpinEnable, false);
    switch (kindOf(Prize_Index)) {
        case PrizeKind::Chips:
            addToSavedBalances(Prize_Amount, 0, false);
            Prize_Icon->setImage("EarnCoin_Coin2.png");
            Prize_Icon->setPosition({495, 345});
            break;
        case PrizeKind::Powers:
            addToSavedBalances(0, Prize_Amount, false);
            Prize_Icon->setImage("EarnCoin_Coin1.png");
            Prize_Icon->setPosition({505, 345});
            break;
        case PrizeKind::ChipsAndPower:
            Prize_Powers = 1;
            addToSavedBalances(Prize_Amount, Prize_Powers, false);
            Prize_Icon->setImage("EarnCoin_Coin2.png");
            Prize_Icon->setPosition({405, 344});
            Prize_Extra_Icon = addSprite(Result_Popup_Layer, "EarnCoin_Coin1.png", {595, 344}, "Prize_Extra_Icon");
            break;
    }
    isSpinEnable = false;
    startNextSpinCountdown();
    showSpinWheelDonePopup(2);
}

// A countdown that ran before this spin (a spin won by a video) grows by an hour. One whose end has
// passed meanwhile (a snapshot taken when the wheel opened long ago) has ended: the next free spin is
// an hour from now.
void Daily_Coin::startNextSpinCountdown() {
    auto* bridge = CommanBridge::getInstance();
    const bool counting = nextSpinSeconds != 0 && nextSpinTime - bridge->getCurrentTime() >= 1;
    if (counting) {
        bridge->addSpinTimerHours(nextSpinSeconds_value);
    } else {
        bridge->startSpinTimer(nextSpinSeconds_value);
    }
}

void Daily_Coin::showSpinWheelDonePopup(int form) {
    polling(true);
    switch (kindOf(Prize_Index)) {
        case PrizeKind::Chips:
            Result_Text->setString(format("YOU WON ! \n %d", Prize_Amount));
            break;
        case PrizeKind::Powers:
            Result_Text->setString(format("YOU WON ! \n X%d", Prize_Amount));
            break;
        case PrizeKind::ChipsAndPower:
            Result_Text->setString(format("YOU WON !\nX%d +      %d ", Prize_Powers, Prize_Amount));
            break;
    }
    Chances_Badge_Text->setString(count(avalableNoOfChanceToViewVideoForSpin));
    Wheel_Layer->setScale(0);
    Result_Popup_Layer->setScale(1);
    Result_Dim->setScale(1);
    const bool afterSpin = form == 2;
    Result_Light->setVisible(afterSpin);
    Prize_Icon->setVisible(afterSpin);
    Result_Text->setVisible(afterSpin);
    Video_Box->setVisible(!afterSpin);
    if (afterSpin) {
        Result_Light->setScale(0.8f);
        Prize_Icon->setScale(1);
        Result_Text->setScale(1);
        Video_Button->setImage("EarnCoin_Spin_Again.png");
    } else {
        if (Prize_Extra_Icon) Prize_Extra_Icon->removeFromParent();
        Prize_Extra_Icon = nullptr;
        Video_Box->setScale(1);
        Video_Button->setImage("EarnCoin_Get_Spin.png");
    }
    if (avalableNoOfChanceToViewVideoForSpin < 1) {
        Video_Button->setOpacity(kDimmed);
        Video_Button->setScale(0);
    }
    Spin_Countdown->setString("Next Spin " + CommanBridge::getSecondsToHoures(
                                                 nextSpinTime - CommanBridge::getInstance()->getCurrentTime()));
}
