// The round cycle: Start_Round prepares a turn, Next_Round_fun carries a free roll's points into the
// round, Play_Round_Chack closes a turn; the commit step that folds the kept rows into the round.
#include <numeric>

#include "engine/action.h"
#include "table/play_area.h"
#include "table/table_style.h"

namespace {

int sumOf(const int* begin, const int* end) {
    return std::accumulate(begin, end, 0);
}

}  // namespace

void Play_Area::Start_Round() {
    using namespace engine::act;
    withdrawPower(1);
    withdrawPower(3);

    Pick_Points = 0;
    Turn_Points = 0;
    Score_Sum = 0;
    commitDone_ = false;
    for (auto* red : Score_Row_Red) {
        red->stopAllActions();
        red->setVisible(false);
    }

    for (int r = 1; r <= Board_Rows_Used; ++r) {
        Row_Points[r - 1] = 0;
        for (int c = 1; c <= 7; ++c) {
            Slot_Mark[r][c] = 0;
            Slot_Points[r][c] = 0;
        }
    }
    Throw_Locked = false;

    Dice_Left = 6;
    Board_Rows_Used = 0;
    Dice_To_Throw = 6;
    // Nothing of the last turn carries over: a dead die banked with the turn would refuse the cup
    // for ever, and a second chance banked before its throw would send the new turn's first throw
    // to a board row 0.
    Kept_Dead = 0;
    Farkle_Saved = false;
    Skip_Commit = false;
    Cup_Idle->runAction(sequence(delay(1.0f), show()));
    Game_Score_Label->setString(std::to_string(Game_Score));

    if (Round_No >= 11) {
        Game_Over = true;
        scheduleOnce("Add_Open", 0.8f, [this] { Add_Open(4); });
        Bank_Button->stopAllActions();
        Bank_Button->setVisible(false);
        Bank_Button->setScale(0);
    } else if (!Free_Roll) {
        Round_Carry = 0;
        Round_Banner->setImage("Round_" + std::to_string(Round_No) + ".png");
        Round_Banner->stopAllActions();
        Round_Banner->runAction(sequence(scaleTo(0.2f, 1.0f), scaleTo(0.2f, 0.8f), scaleTo(0.2f, 1.0f),
                                         delay(0.5f), scaleTo(0.2f, 0.8f), scaleTo(0.2f, 0)));
        Score_Row_Red[Round_No - 1]->runAction(sequence(delay(1.5f), show(), repeatForever(blink(1.0f, 1))));
        Score_Row_Green[Round_No - 1]->runAction(sequence(delay(1.5f), show()));
        Tap_Hint->stopAllActions();
        Tap_Hint->runAction(sequence(delay(2.0f), show(), repeatForever(blink(1.0f, 1))));
        dimBankButton();
        if (!Power_Used[1] && !Joker_Dealt) offerPower(2);
    }

    Free_Roll = false;
    scheduleOnce("set_touch_on", 1.7f, [this] { set_touch_on(); });
}

void Play_Area::Next_Round_fun() {
    Free_Roll = true;
    if (Board_Rows_Used >= 1) {
        Row_Points[Board_Rows_Used - 1] = Pick_Points;
        auto* label = Row_Points_Label[Board_Rows_Used - 1];
        label->setString(std::to_string(Pick_Points));
        label->setVisible(true);
    }
    Turn_Points += sumOf(std::begin(Row_Points), std::end(Row_Points));
    if (roundInPlay()) {
        Round_Score[Round_No] = Turn_Points + Round_Carry;
        Round_Carry = Round_Score[Round_No];
    }
    Score_Sum += sumOf(&Round_Score[1], &Round_Score[11]);
    Game_Score = Score_Sum;
    commitDone_ = true;
    if (roundInPlay()) Score_Row_Points_Label[Round_No - 1]->setString(std::to_string(Round_Score[Round_No]));
    Play_Round_Chack();
    set_touch_on();
}

void Play_Area::Play_Round_Chack() {
    Dice_Pickable = false;
    if (!Free_Roll && roundInPlay()) {
        if (!Has_Score) {
            auto* farkle = Score_Row_Farkle_Label[Round_No - 1];
            for (auto* mark : Score_Row_Power[Round_No - 1]) {
                if (mark && mark->isVisible()) farkle->setPosition(140, 33);
            }
            farkle->setVisible(true);
            Score_Row_Points_Label[Round_No - 1]->setVisible(false);
        }
        Round_No += 1;
    }

    for (int r = 1; r <= Board_Rows_Used; ++r) {
        for (int c = 1; c <= 7 - r; ++c) {
            auto* slot = Board_Slot[r][c];
            if (auto* marker = slot->childByTag(kMarkerTag)) marker->removeFromParent();
            Slot_Die[r][c] = 0;
            Slot_Seen[r][c] = 0;
            slot->setVisible(false);
            slot->setTag(0);
        }
        Row_Kept[r - 1] = 0;
    }
    for (auto*& die : Dice) {
        if (die) die->removeFromParent();
        die = nullptr;
    }
    for (auto* label : Row_Points_Label) label->setVisible(false);

    scheduleOnce("Start_Round", 0.1f, [this] { Start_Round(); });
}

// Row r's points become the pick, and the turn, the round and the game are summed again from the
// rows. Turn_Points and Score_Sum restart from 0 whenever the current row is scored, so one commit
// after each scoring is exact; a second one (a bank straight after a throw that already committed)
// would add the same rows again, and is skipped.
void Play_Area::commitTurn() {
    if (commitDone_) return;
    if (Board_Rows_Used >= 1) Row_Points[Board_Rows_Used - 1] = Pick_Points;
    Turn_Points += sumOf(std::begin(Row_Points), std::end(Row_Points));
    if (roundInPlay()) Round_Score[Round_No] = Round_Carry + Turn_Points;
    Score_Sum += sumOf(&Round_Score[1], &Round_Score[11]);
    Game_Score = Score_Sum;
    commitDone_ = true;
}

// The round's score as it stands leaves the game score. That is Round_Carry + Turn_Points as of the
// last commit; taking the round's own entry keeps the sheet right even when a scoring since then
// has already reset Turn_Points.
void Play_Area::loseRoundPoints() {
    Pick_Points = 0;
    if (roundInPlay()) Game_Score -= Round_Score[Round_No];
    Turn_Points = 0;
    Score_Sum = 0;
    Round_Carry = 0;
    dimBankButton();
    if (roundInPlay()) Round_Score[Round_No] = 0;
    Help_Throws = 0;
}

// The pulse stops where it stands: the dimmed button keeps its scale.
void Play_Area::dimBankButton() {
    Bank_Button->stopAllActions();
    Bank_Button->setOpacity(kDimmed);
}
