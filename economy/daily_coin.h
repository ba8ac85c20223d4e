// The daily spin wheel. With a free spin available the wheel shows and turns, slowing, for a random
// number of steps; the sector under the pointer pays chips, powers or both into the saved totals,
// and a popup shows the prize and the countdown to the next free spin (an hour, or an hour after
// what remained). Without a spin the popup shows the countdown and offers a spin for a video (seven
// in all). Closing sets Power_bool so the screen below redraws its counts.
//   daily_coin.cpp       creation, touches, the per-frame poll, closing
//   daily_coin_spin.cpp  the spin, the sector arithmetic, the prize and the result popup
#pragma once

#include <memory>

#include "economy/video_offer.h"
#include "screen_base/screen_layer.h"

class Daily_Coin : public ScreenLayer {
public:
    static std::unique_ptr<engine::Scene> createScene();
    bool init();

    // The sector k (1-8) under the pointer for a wheel turned by `angle` whole degrees, any sign:
    // sector k spans (45 (k - 1), 45 k], a boundary belongs to the lower sector.
    static int sectorOf(int angle);

    void showSpinWheel(bool ignored = false);
    void spinWheel();
    void Rotation_chack();
    void Chack_Chips();
    void spinWheelDone();
    // Starts the countdown to the next free spin, flushing the spin's prize with it.
    void startNextSpinCountdown();
    void showSpinWheelDonePopup(int form);
    void createSpinWheel();
    void createSpinWheelDonePopup();
    void createLoddingPanel() { Offer.createLoddingPanel(); }
    void showLoddingPanel() { Offer.showLoddingPanel(); }
    void hideLoddingPanel() { Offer.hideLoddingPanel(); }
    void Video_Popup_Create(int offer) { Offer.Video_Popup_Create(offer); }
    void removePanel();
    void sound_true();

    void update(float dt) override;
    std::string_view typeName() const override { return "Daily_Coin"; }
    void dumpState(nlohmann::json& out) const override;

protected:
    void onTouchDown(engine::Vec2 point) override;
    void onBackKey() override;

private:
    bool wheelShown() const;
    bool popupShown() const;
    void pressSpinButton();
    void pressVideoButton();
    // The close button and the wheel's back button.
    void pressClose(engine::Sprite* button);
    void polling(bool on);

    VideoOffer Offer{*this, VideoOfferStyle{50000, true}, [this] {
                         showLoddingPanel();
                         Offer.requestVideo();
                     }};

    // ---- state ----------------------------------------------------------------------------------------
    int Spin_Step = 0;  // degrees of the current turning step; 0 when the wheel stands
    bool Tick_Lock = false;
    bool Spin_Allowed = false;
    int Prize_Index = 0;   // 1-8 (the index into free_Chip)
    int Prize_Amount = 0;
    int Prize_Powers = 0;  // the power of the combined prize
    int Wheel_Angle = 0;   // the angle Chack_Chips read, 0-359

    // ---- the wheel layer --------------------------------------------------------------------------------
    engine::ColorLayer* Wheel_Layer = nullptr;
    engine::Sprite* Wheel_Frame = nullptr;
    engine::Sprite* Wheel = nullptr;
    engine::Sprite* Wheel_Pointer = nullptr;
    engine::Sprite* Spin_Button = nullptr;
    engine::Sprite* Back_Button = nullptr;

    // ---- the result popup -------------------------------------------------------------------------------
    engine::ColorLayer* Result_Dim = nullptr;
    engine::Layer* Result_Popup_Layer = nullptr;
    engine::Sprite* Result_Popup_Image = nullptr;
    engine::Sprite* Result_Light = nullptr;
    engine::Sprite* Prize_Icon = nullptr;
    engine::Sprite* Prize_Extra_Icon = nullptr;  // the power of the combined prize
    engine::Label* Result_Text = nullptr;
    engine::Sprite* Video_Box = nullptr;
    engine::Sprite* Timer_Button = nullptr;
    engine::Label* Spin_Countdown = nullptr;
    engine::Sprite* Video_Button = nullptr;
    engine::Sprite* Chances_Badge = nullptr;
    engine::Label* Chances_Badge_Text = nullptr;
    engine::Sprite* Close_Button = nullptr;
};
