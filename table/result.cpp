// The table's popups: the three notices that refuse an illegal turn action, the result at the end of
// the game with its chip payment, and next_View, the way out to the chosen screen.
#include "common/globals.h"
#include "common/scene_factories.h"
#include "economy/balances.h"
#include "engine/action.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "screen_base/button_actions.h"
#include "screen_base/screen_layer.h"
#include "screen_base/node_names.h"
#include "table/play_area.h"
#include "table/stake.h"
#include "table/table_style.h"

namespace {

constexpr int kResultMode = 4;
constexpr int kWinBox = 5;

struct ResultLayout {
    engine::Vec2 box, bet, score, goal, win, button1, button2;
};

const ResultLayout kLossLayout{{568, 320}, {568, 404}, {560, 356}, {560, 308},
                               {568, 260}, {490, 190}, {630, 190}};
const ResultLayout kWinLayout{{568, 340}, {562, 425}, {560, 365}, {560, 305},
                              {562, 255}, {490, 175}, {630, 175}};

}  // namespace

void Play_Area::Add_Open(int mode) {
    using namespace engine::act;
    isPoppupOpen = true;
    Notice_Mode = mode;
    createModal(Popup);
    Notice_OK_Button = nullptr;
    Result_Button[0] = Result_Button[1] = nullptr;
    Result_Bet_Label = Result_Score_Label = Result_Goal_Label = Result_Win_Label = nullptr;
    auto* layer = Popup.layer;
    Popup_Box = addSprite("Pop_Box_" + std::to_string(mode) + ".png", {568, 320}, "Popup_Box", layer);

    if (mode != kResultMode) {
        layer->runAction(easeElasticInOut(scaleTo(0.2f, 1.0f), 0.3f));
        engine::audio().playEffect("error_1.mp3");
        Notice_OK_Button = addSprite("Pop_Box_ok_Btn.png", {565, 195}, "Notice_OK_Button", layer);
        return;
    }

    for (int b = 1; b <= 2; ++b) {
        Result_Button[b - 1] = addSprite("Game_over_Btn_" + std::to_string(b) + ".png", {},
                                         indexedName("Result_Button", b), layer);
    }
    auto resultText = [&](const std::string& text, const char* name) {
        auto* label = addLabel(text, 40, {}, name, layer);
        label->setAlignment(engine::TextAlign::Left);
        label->enableShadow(kShadowColor, kShadowOffset);
        return label;
    };
    Result_Bet_Label = resultText("BET PRICE: " + std::to_string(Bet_Price), "Result_Bet_Label");
    Result_Score_Label = resultText("SCORE: " + std::to_string(Game_Score), "Result_Score_Label");
    Result_Goal_Label = resultText("GOAL: " + std::to_string(Goal), "Result_Goal_Label");
    Result_Win_Label = resultText("WIN CHIPS: " + std::to_string(Win_Chips), "Result_Win_Label");

    auto place = [this](const ResultLayout& at) {
        Popup_Box->setPosition(at.box);
        Result_Bet_Label->setPosition(at.bet);
        Result_Score_Label->setPosition(at.score);
        Result_Goal_Label->setPosition(at.goal);
        Result_Win_Label->setPosition(at.win);
        Result_Button[0]->setPosition(at.button1);
        Result_Button[1]->setPosition(at.button2);
    };
    place(kLossLayout);

    // A score equal to the goal wins; "PRACTISE" (goal, stake and win 0) always wins nothing.
    if (Game_Score < Goal) {
        Win_Chips = 0;
        scheduleOnce("result_sound", 1.0f, [] { engine::audio().playEffect("brimvale_loading.mp3"); });
        Result_Win_Label->setString("WIN CHIPS: " + std::to_string(Win_Chips));
    } else {
        scheduleOnce("result_sound", 1.0f, [] { engine::audio().playEffect("wheel_win.mp3"); });
        Popup_Box->setImage("Pop_Box_" + std::to_string(kWinBox) + ".png");
        // The saved balance is the base; the global follows it, so a screen that spends from the
        // global later cannot write the winnings away.
        addToSavedBalances(Win_Chips, 0);
        place(kWinLayout);
    }
    layer->runAction(scaleTo(0.5f, 1.0f));
}

void Play_Area::pressNoticeOk() {
    Notice_Mode = 0;
    playClick();
    lockTouch(0.75f);
    Notice_OK_Button->runAction(pressSquash());
    isPoppupOpen = false;
    shrinkModal(Popup);
}

// The back key closes a notice or the result the same way, without the button.
void Play_Area::closePopup() {
    Notice_Mode = 0;
    lockTouch(0.75f);
    isPoppupOpen = false;
    shrinkModal(Popup);
}

void Play_Area::pressResultButton(int button) {
    playClick();
    if (button == 2 && !stakeNewTable()) {
        // The result stays up for the return from the shop.
        lockTouch(0.75f);
        Result_Button[button - 1]->runAction(pressSquash());
        return;
    }
    set_touch_off();
    Next_View_Choice = button == 1 ? 3 : 2;
    Result_Button[button - 1]->runAction(pressSquash());
    isPoppupOpen = false;
    shrinkModal(Popup, false);
    scheduleOnce("next_View", 0.7f, [this] { next_View(); });
}

bool Play_Area::stakeNewTable() {
    if (Which_Mode == 1 || takeStake(Bet_Price, Bet_Level)) return true;
    Chips_Bool = false;
    engine::director().pushScene(createScreenScene(Screen::ChipShop));
    return false;
}

// 1 the home screen, 2 a new table on the same stake (taken when it was chosen), 3 mode selection
// ("PRACTISE") or level selection; the new scene fades in over 0.5 s.
void Play_Area::next_View() {
    std::unique_ptr<engine::Scene> scene;
    switch (Next_View_Choice) {
        case 1:
            scene = createScreenScene(Screen::Home);
            break;
        case 2:
            scene = createScene();
            break;
        case 3:
            scene = createScreenScene(Which_Mode == 1 ? Screen::ModeSelection : Screen::LevelSelection);
            break;
        default:
            return;
    }
    engine::director().replaceScene(std::move(scene), 0.5f);
}
