// The player's turn through touches: throwing from the cup, keeping a thrown die (inserted sorted by
// face into the current board row), putting a kept die back, banking, the help and pause buttons;
// while a panel is open the touch goes to its buttons. The back key toggles the pause panel or
// closes a notice.
#include "common/globals.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "screen_base/button_actions.h"
#include "screen_base/screen_layer.h"
#include "table/play_area.h"
#include "table/table_style.h"

namespace {


std::string boardImage(int face) {
    return "Dice_Bord_" + std::to_string(face) + ".png";
}

}  // namespace

// A node is hit when the touch lies in its content rectangle as drawn (whatever its parents'
// offsets and scales).
bool Play_Area::isHit(const engine::Node* node, engine::Vec2 worldPoint) const {
    if (!node) return false;
    const auto size = node->contentSize();
    return engine::transformRect({0, 0, size.width, size.height}, node->nodeToWorldTransform())
        .contains(worldPoint);
}

void Play_Area::onTouchesBegan(const std::vector<engine::Touch>& touches) {
    if (touches.empty()) return;
    const engine::Vec2 point = touches.back().location;

    if (isPoppupOpen) {
        routePopupTouch(point);
        return;
    }
    if (Score_Board_Layer && Score_Board_Layer->scale() > 0.5f) {
        touchScoreBoard(point);
        return;
    }
    if (Round_No >= 11) return;
    // Between the end of a turn and the next Start_Round (0.1 s after a free roll, 1.0 s after the
    // first visit's scoring board, whose touch lock ends sooner) the board still holds the old turn;
    // a throw then would be wiped by Start_Round while the dice fly, leaving them on the felt with no
    // row to keep them in. The turn has not begun, so the touch is dropped.
    if (isScheduled("Start_Round")) return;

    if (isHit(Cup, point)) {
        touchCup();
    } else if (touchDiceAndBoard(point)) {
        return;
    }
    touchBankHelpPause(point);
}

// Moves and lifts change nothing at the table.
void Play_Area::onTouchesMoved(const std::vector<engine::Touch>&) {}

void Play_Area::onTouchesEnded(const std::vector<engine::Touch>&) {}

void Play_Area::routePopupTouch(engine::Vec2 point) {
    if (Pause_Open) {
        for (int b = 1; b <= 4; ++b) {
            if (!isHit(Pause_Panel_Button[b - 1], point)) continue;
            pressPauseButton(b);
            if (b == 4) return;
        }
    } else if (Joker_Panel_Open) {
        for (int face = 1; face <= 6; ++face) {
            if (isHit(Joker_Face_Button[face - 1], point)) pressJokerFace(face);
        }
    } else if (Farkle_Panel_Open) {
        for (int b = 1; b <= 2; ++b) {
            if (isHit(Farkle_Panel_Button[b - 1], point)) pressFarkleButton(b);
        }
    } else if (Help_Open) {
        if (isHit(Help_Close_Button, point)) {
            set_touch_off();
            playClick();
            Help_Close_Button->runAction(pressSquash());
            scheduleOnce("Help_Penal_Create", 0.5f, [this] { Help_Penal_Create(); });
        }
    } else if (Game_Over) {
        for (int b = 1; b <= 2; ++b) {
            if (isHit(Result_Button[b - 1], point)) pressResultButton(b);
        }
    } else if (isHit(Notice_OK_Button, point)) {
        pressNoticeOk();
    }
}

void Play_Area::touchCup() {
    if (Kept_Dead > 0) {
        Add_Open(1);
        return;
    }
    withdrawPower(2);
    withdrawPower(3);
    if (Throw_Locked) {
        Add_Open(2);
        return;
    }
    throwDice();
}

void Play_Area::throwDice() {
    Next_Roll_Sign->setVisible(false);
    Cup_Idle->setVisible(false);
    Tap_Hint->stopAllActions();
    Tap_Hint->setVisible(false);
    scheduleOnce("Roll_Sound", 0, [this] { Roll_Sound(); });
    scheduleOnce("Roll_Sound1", 1.0f, [this] { Roll_Sound1(); });
    Throw_Locked = true;
    if (!Double_Used) Fresh_Throw = true;
    for (auto*& die : Dice) {
        if (die) die->removeFromParent();
        die = nullptr;
    }
    if (Board_Rows_Used >= 1) {
        for (int c = 1; c <= Row_Slots[Board_Rows_Used - 1]; ++c) {
            if (auto* marker = Board_Slot[Board_Rows_Used][c]->childByTag(kMarkerTag))
                marker->removeFromParent();
        }
    }
    set_touch_off();
    Has_Score = false;
    // After a second chance the new throw goes into the row of the forgiven Farkle.
    if (Farkle_Saved) {
        Skip_Commit = true;
    } else {
        commitTurn();
        Board_Rows_Used += 1;
    }
    Farkle_Saved = false;
    Dice_To_Throw = Dice_Left;
    Row_Slots[Board_Rows_Used - 1] = Dice_Left;
    Dice_Box_Effect();
}

bool Play_Area::touchDiceAndBoard(engine::Vec2 point) {
    if (Dice_Pickable) {
        for (int i = 1; i <= Dice_To_Throw && i <= 6; ++i) {
            auto* die = Dice[i - 1];
            if (!die || !die->isVisible() || !isHit(die, point)) continue;
            if (die->tag() == kJokerFace) {
                Joker_Penal_Create();
                continue;
            }
            keepDie(i);
            return true;
        }
    }

    const int r = Board_Rows_Used;
    if (r < 1) return false;
    for (int k = 1; k <= Row_Slots[r - 1]; ++k) {
        auto* slot = Board_Slot[r][k];
        if (!slot->isVisible() || !isHit(slot, point)) continue;
        engine::audio().playEffect("dice_dock_down.mp3");
        Die_Returned = true;
        if (k > Row_Kept[r - 1]) continue;
        putBack(k);
        return true;
    }
    return false;
}

// The die goes into the current row by insertion: the row stays sorted by face, equal faces in the
// order they were kept, so combinations always sit in adjacent slots.
void Play_Area::keepDie(int i) {
    auto* die = Dice[i - 1];
    Fresh_Throw = false;
    Skip_Commit = false;
    engine::audio().playEffect("dice_dock_up.mp3");
    die->setVisible(false);
    const int r = Board_Rows_Used;
    const int n = ++Row_Kept[r - 1];
    const int face = die->tag();
    int p = n;
    for (int j = n - 1; j >= 1 && face < Board_Slot[r][j]->tag(); --j) {
        auto* to = Board_Slot[r][j + 1];
        Slot_Die[r][j + 1] = Slot_Die[r][j];
        to->setTag(Board_Slot[r][j]->tag());
        to->setImage(boardImage(to->tag()));
        to->setVisible(true);
        p = j;
    }
    auto* slot = Board_Slot[r][p];
    Slot_Die[r][p] = i;
    slot->setVisible(true);
    slot->setImage(boardImage(face));
    slot->setTag(face);
    Dice_Bord_Chack();
}

// Only the current row can change: the slots after the returned die close the gap.
void Play_Area::putBack(int k) {
    const int r = Board_Rows_Used;
    const int n = Row_Kept[r - 1];
    const int d = Slot_Die[r][k];
    for (int j = k + 1; j <= n; ++j) {
        auto* to = Board_Slot[r][j - 1];
        Slot_Die[r][j - 1] = Slot_Die[r][j];
        to->setTag(Board_Slot[r][j]->tag());
        to->setImage(boardImage(to->tag()));
    }
    Slot_Die[r][n] = 0;
    Slot_Mark[r][n] = 0;
    Slot_Points[r][n] = 0;
    Board_Slot[r][n]->setTag(0);
    if (d >= 1 && d <= 6 && Dice[d - 1]) Dice[d - 1]->setVisible(true);
    Board_Slot[r][n]->setVisible(false);
    Row_Kept[r - 1] -= 1;
    Dice_Bord_Chack();
}

void Play_Area::touchBankHelpPause(engine::Vec2 point) {
    if (isHit(Bank_Button, point)) {
        if (Bank_Button->opacity() != kLit) {
            Add_Open(3);
        } else {
            bank();
        }
    } else if (isHit(Help_Button, point)) {
        set_touch_off();
        Help_Button->runAction(pressSquash());
        playClick();
        scheduleOnce("Help_Penal_Create", 0.5f, [this] { Help_Penal_Create(); });
    } else if (isHit(Pause_Button, point)) {
        set_touch_off();
        Pause_Button->runAction(pressSquash());
        playClick();
        Setting_Open();
    }
    touchPowerButtons(point);
}

void Play_Area::bank() {
    Fresh_Throw = false;
    withdrawPower(1);
    withdrawPower(3);
    Has_Score = true;
    Free_Roll = false;
    Help_Throws = 0;
    Next_Roll_Sign->setVisible(false);
    if (!Skip_Commit) commitTurn();
    Tap_Hint->stopAllActions();
    Tap_Hint->setVisible(false);
    set_touch_off();
    engine::audio().playEffect("New_Round_Sound.mp3");
    scheduleOnce("Play_Round_Chack", 0.2f, [this] { Play_Round_Chack(); });
    dimBankButton();
    Skip_Commit = false;
}

// The back key is input like a touch: it is heard only while the table takes touches, and not over
// the panels that have their own way out (help, joker, Farkle, the scoring board), so a second panel
// never opens over a first.
void Play_Area::onKeyReleased(engine::KeyCode key) {
    if (key != engine::KeyCode::Back) return;
    const bool scoreBoardUp = Score_Board_Layer && Score_Board_Layer->scale() > 0.5f;
    if (!Touch_Listener->isEnabled() || Help_Open || Joker_Panel_Open || Farkle_Panel_Open || scoreBoardUp)
        return;
    set_touch_off();
    Key_Listener->setEnabled(false);
    scheduleOnce("enable_back_key", 1.0f, [this] { Key_Listener->setEnabled(true); });
    if (Notice_Mode < 1) {
        Setting_Open();
    } else {
        closePopup();
    }
}
