// The reward popup of the chip screens: the chips won, the chip balance, the countdown to the next
// period ("Next Video : %s") and the buttons for the next video (watch again, or an hour off the
// reward timer) and for closing. Built hidden when its screen is built; the forms are filled by the
// rewarded-video family (reward_offer.h).
#pragma once

#include <string>

#include "engine/json.h"
#include "engine/label.h"
#include "engine/scene.h"
#include "engine/sprite.h"

class ScreenLayer;

// Where the popup's lower part sits; the chip shop moves it a little.
struct RewardPopupPlaces {
    engine::Vec2 timerButton{560, 62};
    engine::Vec2 watchAgainButton{570, 215};
    engine::Vec2 hourOffButton{570, 215};
    float watchAgainIconScale = 0.7f;
};

class RewardPopup {
public:
    enum class Button { None, WatchAgain, HourOff, Close };

    RewardPopup(ScreenLayer& screen, RewardPopupPlaces places);
    // createRewardDonePopup: every node, the popup and its dimming layer at scale 0.
    void create();

    // Its layer's scale is above 0.5.
    bool isShowing() const;
    Button buttonAt(engine::Vec2 point) const;
    // Runs the press squash on the button.
    void press(Button button);
    // Popup layer and dimming layer to scale 1, or to 0.
    void open();
    void hide();

    // ---- the parts the forms set --------------------------------------------------------------------
    // "%d" of the balance, fitted to 150 points wide.
    void setChipCount(int chips);
    void setMessage(const std::string& text, engine::Vec2 position);
    void setChancesBadge(int chances);
    void setOfferAmount(int amount);  // "Get %d Coins"
    void setTimerText(const std::string& remaining);  // "Next Video : %s"
    void showCoinAndLight(bool shown);
    void placeCoin(engine::Vec2 position, float scale);
    void showCoinBox(bool shown);
    void showMessage(bool shown);
    void showTimerButton(bool shown);
    // Exactly one of the two video buttons shows (scale 1, the other scale 0); the hidden one's
    // actions stop.
    void offerHourOff();
    void offerWatchAgain();

    void dump(engine::Json& out) const;

private:
    ScreenLayer& screen_;
    RewardPopupPlaces places_;

    engine::ColorLayer* Reward_Dim = nullptr;
    engine::Layer* Reward_Popup_Layer = nullptr;
    engine::Sprite* Reward_Chip_Icon = nullptr;
    engine::Label* Reward_Chip_Count = nullptr;
    engine::Sprite* Reward_Popup_Image = nullptr;
    engine::Sprite* Reward_Light = nullptr;
    engine::Sprite* Reward_Coin = nullptr;
    engine::Label* Reward_Message = nullptr;
    engine::Sprite* Reward_Coin_Box = nullptr;
    engine::Sprite* Reward_Timer_Button = nullptr;
    engine::Label* Reward_Timer_Text = nullptr;
    engine::Sprite* Watch_Again_Button = nullptr;
    engine::Sprite* Chances_Badge = nullptr;
    engine::Label* Chances_Badge_Text = nullptr;
    engine::Label* Offer_Amount_Text = nullptr;
    engine::Sprite* Hour_Off_Button = nullptr;
    engine::Sprite* Reward_Close_Button = nullptr;
};
