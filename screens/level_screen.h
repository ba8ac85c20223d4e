// Level and stake selection: four levels with their goals and payouts, a stake slider, and start,
// which takes the stake and opens the table. The chip shop and the power packs are pushed over it;
// back returns to mode selection.
#pragma once

#include <memory>
#include <vector>

#include "common/scene_factories.h"
#include "engine/events.h"
#include "engine/label.h"
#include "engine/scene.h"
#include "engine/sprite.h"

class Level_Screen : public engine::Layer {
  public:
    static std::unique_ptr<engine::Scene> createScene();

    bool init();

    void set_touch_off();
    void set_touch_on();
    // Every 0.1 s once an economy screen has been pushed: shows the counts while a flag is set.
    void Update_Coin();

    void onTouchesBegan(const std::vector<engine::Touch>& touches);
    void onTouchesMoved(const std::vector<engine::Touch>& touches);
    void onTouchesEnded(const std::vector<engine::Touch>& touches);
    void onKeyReleased(engine::KeyCode key);

    // ---- the stake rules (pure; the screen applies them) ----------------------------------------
    // The stake of a row at a level (0 outside the table).
    static int stakeAt(int row, int level);
    // The row a level tap selects for the stake shown: 1 below the level's row-2 stake, else the
    // highest row from 2 to 15 whose stake is at most the stake shown.
    static int rowForLevel(int shownStake, int level);
    // The knob's x after a level tap (the division in whole numbers).
    static int knobXForRow(int row, int level);
    // The row a drag to sub-layer x selects, with the knob's x clamped to the slider.
    static int rowForDrag(float x, int level);

    std::string_view typeName() const override { return "Level_Screen"; }
    void dumpState(nlohmann::json& out) const override;

  private:
    void buildNodes();
    void pressLock();
    void pressShopButton(engine::Sprite* button, Screen screen);
    // Pushes an economy screen after `pushDelay` and refreshes the counts every 0.1 s from
    // `refreshDelay` on.
    void pushEconomyScreen(Screen screen, float refreshDelay, float pushDelay);
    void pressStart();
    void pressBack();
    // Replaces this screen with a fade, cancelling what it had scheduled.
    void leaveFor(Screen screen);
    void pressLevel(int level);
    void dragKnobTo(float x);
    // The stake text and the four win values for the selected row.
    void showStake();
    // The selected box in its colours with an outline, the others plain.
    void colourBoxes();
    engine::Vec2 subLayerPoint(engine::Vec2 world) const;

    engine::TouchListener* Touch_Listener = nullptr;
    engine::KeyListener* Key_Listener = nullptr;
    int Bet_Row = 1;  // 1 to the level's highest row
    bool Dragging = false;

    engine::Sprite* Background = nullptr;
    engine::Sprite* Level_Box[4] = {};
    engine::Label* Goal_Title[4] = {};
    engine::Label* Goal_Text[4] = {};
    engine::Sprite* Level_Coin[4] = {};
    engine::Sprite* Selected_Ring[4] = {};  // behind the selected box
    engine::Sprite* Selected_Tick[4] = {};  // on its top right corner
    engine::Label* Points_Title[4] = {};
    engine::Label* Win_Text[4] = {};
    engine::Sprite* Grass_Up = nullptr;
    engine::Sprite* Grass_Back = nullptr;
    engine::Layer* Bet_Layer = nullptr;  // the centred design area: start button, stake panel, knob
    engine::Sprite* Start_Button = nullptr;
    engine::Sprite* Bet_Panel = nullptr;
    engine::Sprite* Bet_Knob = nullptr;
    engine::Label* Bet_Text = nullptr;
    engine::Sprite* Back_Button = nullptr;
    engine::Sprite* Power_Panel = nullptr;
    engine::Sprite* Power_Button = nullptr;
    engine::Label* Power_Count = nullptr;
    engine::Sprite* Chips_Panel = nullptr;
    engine::Sprite* Chips_Button = nullptr;
    engine::Sprite* Chip_Icon = nullptr;
    engine::Label* Chip_Count = nullptr;
};
