// The modal panels over the table: opening and closing, the pause panel (resume, sound, menu,
// restart), the how-to-play panel and the Farkle panel with its countdown and second chance.
#include "common/globals.h"
#include "common/sound_switches.h"
#include "engine/action.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "screen_base/button_actions.h"
#include "screen_base/screen_layer.h"
#include "screen_base/node_names.h"
#include "table/play_area.h"
#include "table/table_style.h"

namespace {

// Panel contents are placed in design points; the layer scales about the middle of the design area.
const engine::Vec2 kPauseButtonPos[4] = {{565, 280}, {400, 160}, {565, 160}, {730, 160}};
constexpr int kSecondChanceButton = 1;
constexpr int kLetItGoButton = 2;

std::string soundButtonImage() {
    return isMusicOn ? "S_Btn_2.png" : "S_Btn_2_1.png";
}

}  // namespace

engine::ColorLayer* Play_Area::addViewDim() {
    // Placed against the table's offset so that it covers the whole view.
    auto dim = engine::ColorLayer::create(kDimColor);
    dim->setName(kViewDimName);
    dim->setPosition(-GameLayerPositionX, -GameLayerPositionY);
    return addChild(std::move(dim), kPanelDepth);
}

// The margin strip below the design area hangs above everything on the table, panels included, so
// it is shaded by what the dimming layers up would do to it: black at alpha 170 over a colour
// leaves 85/255 of it, once for each layer (a notice over the pause panel dims twice).
void Play_Area::visit(engine::DrawContext& ctx, const engine::Affine& parentTransform, std::uint8_t parentOpacity) {
    if (Ad_Size) {
        int left = 255;
        for (const engine::Node* child : children()) {
            if (child->name() == kViewDimName) left = left * (255 - kDimColor.a) / 255;
        }
        const auto shade = static_cast<std::uint8_t>(left);
        Ad_Size->setColor({shade, shade, shade});
    }
    engine::Layer::visit(ctx, parentTransform, parentOpacity);
}

void Play_Area::createModal(Modal& modal) {
    if (modal.layer) modal.layer->removeFromParent();
    if (modal.dim) modal.dim->removeFromParent();
    modal.dim = addViewDim();
    auto layer = engine::Layer::create();
    layer->setContentSize(kDesignArea);
    layer->setScale(0);
    modal.layer = addChild(std::move(layer), kPanelDepth);
}

void Play_Area::openModal(Modal& modal) {
    createModal(modal);
    modal.layer->runAction(engine::act::easeElasticInOut(engine::act::scaleTo(0.2f, 1.0f), 0.3f));
    lockTouch(0.5f);
}

void Play_Area::shrinkModal(Modal& modal, bool elastic, std::function<void()> afterDim) {
    using namespace engine::act;
    if (modal.layer) {
        auto shrink = elastic ? easeElasticInOut(scaleTo(0.2f, 0), 0.3f) : scaleTo(0.2f, 0);
        modal.layer->runAction(sequence(delay(0.5f), std::move(shrink)));
    }
    if (modal.dim) {
        std::vector<engine::ActionPtr> steps;
        steps.push_back(delay(0.7f));
        if (afterDim) steps.push_back(callFunc(std::move(afterDim)));
        steps.push_back(removeSelf());
        modal.dim->runAction(sequence(std::move(steps)));
        // It removes itself: nothing may point at it any more.
        modal.dim = nullptr;
    }
}

void Play_Area::closeModal(Modal& modal) {
    shrinkModal(modal);
    lockTouch(1.0f);
}

void Play_Area::Setting_Open() {
    Notice_Mode = 0;
    if (Pause_Open) {
        Pause_Open = false;
        isPoppupOpen = false;
        closeModal(Pause_Panel);
        return;
    }
    Pause_Open = true;
    isPoppupOpen = true;
    openModal(Pause_Panel);
    auto* layer = Pause_Panel.layer;
    Pause_Panel_Image = addSprite("Push_Penal.png", {568, 320}, "Pause_Panel_Image", layer);
    for (int b = 1; b <= 4; ++b) {
        const std::string image = b == 2 ? soundButtonImage() : "S_Btn_" + std::to_string(b) + ".png";
        Pause_Panel_Button[b - 1] =
            addSprite(image, kPauseButtonPos[b - 1], indexedName("Pause_Panel_Button", b), layer);
    }
    Pause_Score_Label =
        addLabel("SCORE : " + std::to_string(Game_Score), 45, {420, 380}, "Pause_Score_Label", layer);
    Pause_Goal_Label = addLabel("GOAL : " + std::to_string(Goal), 45, {700, 380}, "Pause_Goal_Label", layer);
    for (auto* label : {Pause_Score_Label, Pause_Goal_Label}) {
        label->setAlignment(engine::TextAlign::Center);
        label->enableShadow(kShadowColor, kShadowOffset);
    }
}

void Play_Area::pressPauseButton(int button) {
    auto* pressed = Pause_Panel_Button[button - 1];
    set_touch_off();
    pressed->runAction(pressSquash());
    switch (button) {
        case 1:
            playClick();
            Setting_Open();
            break;
        case 2:
            // Music and effects go together; no click when switching on, since sound was off.
            if (isMusicOn) {
                playClick();
                pressed->setImage("S_Btn_2_1.png");
                SoundSwitches::setMusicStatus(0);
                SoundSwitches::setSoundStatus(0);
            } else {
                pressed->setImage("S_Btn_2.png");
                SoundSwitches::setMusicStatus(1);
                SoundSwitches::setSoundStatus(1);
            }
            scheduleOnce("set_touch_on", 0.5f, [this] { set_touch_on(); });
            break;
        default:
            playClick();
            if (button == 4 && !stakeNewTable()) {
                // The panel stays up for the return from the shop.
                lockTouch(1.0f);
                break;
            }
            Next_View_Choice = button == 3 ? 3 : 2;
            scheduleOnce("next_View", 0.7f, [this] { next_View(); });
            Setting_Open();
            break;
    }
}

void Play_Area::Help_Penal_Create() {
    if (Help_Open) {
        Help_Open = false;
        isPoppupOpen = false;
        closeModal(Help_Panel);
        return;
    }
    Help_Open = true;
    isPoppupOpen = true;
    openModal(Help_Panel);
    Help_Panel_Image = addSprite("How_To_Play.png", {568, 320}, "Help_Panel_Image", Help_Panel.layer);
    Help_Close_Button = addSprite("Help_close_Btn.png", {1047, 550}, "Help_Close_Button", Help_Panel.layer);
}

// Opens with a five-second countdown that closes the panel unanswered; closing it lets the Farkle
// stand and the round's points go.
void Play_Area::Frakle_Penal_Create() {
    using namespace engine::act;
    if (Farkle_Panel_Open) {
        withdrawPower(4);
        Farkle_Panel_Open = false;
        isPoppupOpen = false;
        closeModal(Farkle_Panel);
        loseRoundPoints();
        scheduleOnce("Play_Round_Chack", 1.0f, [this] { Play_Round_Chack(); });
        return;
    }
    Farkle_Panel_Open = true;
    isPoppupOpen = true;
    openModal(Farkle_Panel);
    auto* layer = Farkle_Panel.layer;
    Farkle_Popup_Image = addSprite("Popup_Penal_Farkle.png", {568, 320}, "Farkle_Popup_Image", layer);
    Farkle_Text_Image = addSprite("Text_Penal_Farkle.png", {568, 320}, "Farkle_Text_Image", layer);
    Farkle_Countdown = addSprite("Time_5.png", {568, 400}, "Farkle_Countdown", layer);
    Farkle_Countdown->runAction(sequence(
        delay(0.5f), animate({"Time_4.png", "Time_3.png", "Time_2.png", "Time_1.png", "Time_0.png"}, 1.0f),
        callFunc([this] { Frakle_Penal_Create(); })));
    Farkle_Panel_Button[0] =
        addSprite("Frakle_Btn_1.png", {655, 240}, indexedName("Farkle_Panel_Button", 1), layer);
    Farkle_Panel_Button[1] =
        addSprite("Frakle_Btn_2.png", {480, 240}, indexedName("Farkle_Panel_Button", 2), layer);
}

void Play_Area::pressFarkleButton(int button) {
    set_touch_off();
    playClick();
    Farkle_Panel_Button[button - 1]->runAction(pressSquash());
    scheduleOnce("set_touch_on", 1.0f, [this] { set_touch_on(); });

    if (button == kLetItGoButton) {
        withdrawPower(4);
        Farkle_Countdown->stopAllActions();
        scheduleOnce("Frakle_Penal_Create", 0.5f, [this] { Frakle_Penal_Create(); });
        return;
    }
    if (button != kSecondChanceButton) return;
    if (Power_Total <= 0) {
        // The panel and its countdown stay while the player buys powers.
        openPowerPackScreen();
        return;
    }
    // The Farkle is forgiven: the round's points stay and the next throw re-uses the board row.
    spendPower();
    Second_Chance_Used = true;
    Farkle_Saved = true;
    // Spent: the lit icon would otherwise take another power for nothing.
    withdrawPower(4);
    Farkle_Countdown->stopAllActions();
    shrinkModal(Farkle_Panel, true, [this] {
        isPoppupOpen = false;
        Farkle_Panel_Open = false;
        Throw_Locked = false;
    });
}
