// The screen between home and the game: three modes, the chip and power counts with the ways into
// the chip shop and the power packs, the spin wheel with its countdown, and the chips video.
// The first mode opens the table without a stake; the other two open the level screen.
#pragma once

#include <memory>
#include <string>

#include "common/scene_factories.h"
#include "economy/reward_offer.h"
#include "engine/label.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "screen_base/screen_layer.h"

// The touch lock (setToucheOff, setTouche) and both listeners are the screens' shared ones.
class Mode_Selection : public ScreenLayer {
  public:
    static std::unique_ptr<engine::Scene> createScene();

    bool init();

    // Runs every 0.1 s while an economy screen is pushed over this one; redraws after it closes.
    void Update_Coin();

    // The offer family's poll first, then the spin countdown.
    void update(float dt) override;

    // ---- the rewarded-video family ----------------------------------------------------------------------
    void showRewardVideoAd(int amount, bool fromVideoButton) {
        Offer.showRewardVideoAd(amount, fromVideoButton);
    }
    void Video_Popup_Create(int offer) { Offer.Video_Popup_Create(offer); }
    void createLoddingPanel() { Offer.createLoddingPanel(); }
    void showRewardAd(int amount) { Offer.showRewardAd(amount); }
    void createRewardDonePopup() { Offer.createRewardDonePopup(); }
    void showRewardDonePopup(int form) { Offer.showRewardDonePopup(form); }

    std::string_view typeName() const override { return "Mode_Selection"; }
    void dumpState(nlohmann::json& out) const override;

  protected:
    void onTouchDown(engine::Vec2 point) override;
    void onBackKey() override;

  private:
    void buildNodes();
    RewardOfferHooks hooks();
    void updateSpinCountdown();
    void redrawCounts();
    void redrawRewardText();
    // Pushes an economy screen over this one; the refresh runs until the pushed screen has closed.
    void pushEconomyScreen(Screen screen);
    void pressMode(int mode);
    void pressHome();
    void pressVideo();
    void pressSpin();

    // Leaves for another menu screen or the table: an open offer panel goes with this screen.
    void leaveFor(Screen screen);

    RewardOffer Offer{*this, RewardOfferStyle{}, hooks()};
    std::string Offer_Text[4];  // [1] chips, [2] a spin, [3] an hour off the reward timer

    engine::Sprite* Background = nullptr;
    engine::Sprite* Mode_Button[3] = {};
    engine::Sprite* Grass_Up = nullptr;
    engine::Sprite* Grass_Back = nullptr;
    engine::Sprite* Power_Panel = nullptr;
    engine::Sprite* Power_Button = nullptr;
    engine::Label* Power_Count = nullptr;
    engine::Sprite* Chips_Panel = nullptr;
    engine::Sprite* Chips_Button = nullptr;
    engine::Sprite* Chip_Icon = nullptr;
    engine::Label* Chip_Count = nullptr;
    engine::Sprite* Spin_Button = nullptr;
    engine::Sprite* Spinner_Back = nullptr;
    engine::Sprite* Spinner_Front = nullptr;
    engine::Sprite* Spin_Countdown_Panel = nullptr;
    engine::Label* Spin_Countdown = nullptr;
    engine::Sprite* Spinner_Animation = nullptr;
    engine::Sprite* Video_Button = nullptr;
    engine::Sprite* Video_Animation = nullptr;
    engine::Label* Reward_Text = nullptr;
    engine::Label* Chances_Text = nullptr;
    engine::Sprite* Home_Button = nullptr;
};
