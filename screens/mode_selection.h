// The screen between home and the game: three modes, the chip and power counts with the ways into
// the chip shop and the power packs, the spin wheel with its countdown, and the chips video.
// The first mode opens the table without a stake; the other two open the level screen.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/scene_factories.h"
#include "engine/events.h"
#include "engine/label.h"
#include "engine/scene.h"
#include "engine/sprite.h"

class Mode_Selection : public engine::Layer {
  public:
    static std::unique_ptr<engine::Scene> createScene();

    bool init();

    // Touches off now; on again after `seconds` (a pending re-enable is replaced).
    void setToucheOff(float seconds);
    // Touches on exactly when `elapsed` is not 0.
    void setTouche(float elapsed);
    // Runs every 0.1 s while an economy screen is pushed over this one; redraws after it closes.
    void Update_Coin();

    void onTouchesBegan(const std::vector<engine::Touch>& touches);
    void onKeyReleased(engine::KeyCode key);
    void update(float dt) override;

    // ---- rewarded-video offer ------------------------------------------------------------------------
    // The shared offer family (offer panel, loading overlay, result poll, reward popup) takes over
    // these: the video button's entry point and the poll that runs first in every frame.
    void showRewardVideoAd(int amount, bool fromVideoButton);

    std::string_view typeName() const override { return "Mode_Selection"; }
    void dumpState(nlohmann::json& out) const override;

  private:
    void buildNodes();
    // The offer family's result poll; nothing to poll until it is wired in.
    void pollRewardStatus() {}
    void updateSpinCountdown();
    void updateRewardTimer();
    void redrawCounts();
    void redrawRewardText();
    // Pushes an economy screen over this one; the refresh runs until the pushed screen has closed.
    void pushEconomyScreen(Screen screen);
    void pressMode(int mode);
    void pressHome();
    void pressVideo();
    void pressSpin();

    engine::TouchListener* Touch_Listener = nullptr;
    engine::KeyListener* Key_Listener = nullptr;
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
