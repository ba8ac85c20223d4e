// Scoring the kept dice of the current board row, the controls that follow from it (throw again,
// bank, free roll) and the floating text of a new combination.
#include "engine/action.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/random.h"
#include "table/play_area.h"
#include "table/scoring_rules.h"
#include "table/table_style.h"

namespace {

struct Report {
    const char* text;
    const char* sound;
};

// By ReportKind 1-7.
const Report kReports[8] = {
    {"", ""},
    {"100", "power.mp3"},
    {"50", "power.mp3"},
    {"Three Pair", "final_threepair.mp3"},
    {"Three Same", "final_threesame_x2.mp3"},
    {"x2", "final_threesame_x3.mp3"},
    {"x2", "final_threesame_x4.mp3"},
    {"Sequnece", "final_threesame.mp3"},
};

// A round can be banked from this many points on.
constexpr int kBankMinimum = 300;
// The board slots are 68 points apart: a marker over the gap sits half of that to the right.
constexpr float kHalfSlotSpacing = 34;

}  // namespace

void Play_Area::Dice_Bord_Chack() {
    const int r = Board_Rows_Used;
    if (r >= 1 && r <= 6) {
        std::array<int, 8> faces{};
        for (int c = 1; c <= 7 - r; ++c) {
            if (Board_Slot[r][c]->isVisible()) faces[c] = Board_Slot[r][c]->tag();
        }
        const RowScore score = scoreRow(faces, r == 1);

        bool anyScores = false;
        for (int c = 1; c <= 7 - r; ++c) {
            if (faces[c] == 0) continue;
            const SlotScore& slot = score.slots[c];
            Slot_Mark[r][c] = slot.mark;
            Slot_Points[r][c] = slot.points;
            Board_Slot[r][c]->setOpacity(slot.mark == 1 ? kLit : kDimmed);
            setSlotMarker(r, c, slot.marker, slot.markerOverGap);
            anyScores = anyScores || slot.mark == 1;
        }
        if (anyScores) {
            Throw_Locked = false;
            if (!Free_Roll_Used) offerPower(3);
        }

        // A combination is reported when the die in its slot is new since the last report; runs at
        // most as often as their face was thrown.
        for (const RowFinding& found : score.findings) {
            const bool isNew = Slot_Die[r][found.slot] != Slot_Seen[r][found.slot];
            if (found.kind == kReportSingleOne || found.kind == kReportSingleFive) {
                if (!isNew) continue;
                Event_Kind = found.kind;
                Event_Slot = found.slot;
                if (!Die_Returned) engine::audio().playEffect("power.mp3");
                Slot_Seen[r][found.slot] = Slot_Die[r][found.slot];
            } else if (found.limitedByThrow) {
                int& thrown = Face_Count[found.face - 1];
                if (thrown <= 0) continue;
                if (isNew) {
                    Event_Kind = found.kind;
                    if (found.movesText) Event_Slot = found.slot;
                }
                --thrown;
            } else if (isNew) {
                Event_Kind = found.kind;
                Event_Slot = found.slot;
            }
        }

        Pick_Points = score.points;
        Turn_Points = 0;
        Score_Sum = 0;
        commitDone_ = false;
        Row_Points_Label[r - 1]->setString(std::to_string(Pick_Points));
        Row_Points_Label[r - 1]->setVisible(true);
    }

    const int roundPoints = roundInPlay() ? Round_Score[Round_No] : 0;
    if (roundInPlay())
        Score_Row_Points_Label[Round_No - 1]->setString(std::to_string(roundPoints + Pick_Points));
    Game_Score_Label->setString(std::to_string(Game_Score + Pick_Points));

    if (2 * (roundPoints + Pick_Points) < kBankMinimum || Double_Used) {
        withdrawPower(1);
    } else {
        offerPower(1);
    }

    if (!Die_Returned && Event_Kind >= 1 && Event_Kind <= 7 && r >= 1 && r <= 6) {
        const int slot = Event_Slot >= 1 && Event_Slot <= 7 - r ? Event_Slot : 1;
        text_Move_Effect(kReports[Event_Kind].text, Board_Slot[r][slot]->position());
        engine::audio().playEffect(kReports[Event_Kind].sound);
    }

    Die_Returned = false;
    Event_Kind = 0;
    Dice_Chack();
}

void Play_Area::Dice_Chack() {
    using namespace engine::act;
    const int r = Board_Rows_Used;
    if (r < 1 || r > 6) return;
    int empty = 0, scoring = 0, dead = 0;
    for (int c = 1; c <= Row_Slots[r - 1]; ++c) {
        switch (Slot_Mark[r][c]) {
            case 1:
                ++scoring;
                break;
            case 2:
                ++dead;
                break;
            default:
                ++empty;
                break;
        }
    }
    Dice_Left = empty;
    Kept_Dead = dead;

    if (scoring + dead == 0) {
        // After a second chance the dice of the forgiven Farkle may be kept and put back without
        // locking the cup again.
        if (!Farkle_Saved) Throw_Locked = true;
        withdrawPower(3);
    }
    if (dead > 0) withdrawPower(3);

    if (dead == 0 && !Throw_Locked) {
        Cup_Idle->setVisible(true);
        Tap_Hint->stopAllActions();
        Tap_Hint->setVisible(true);
        Tap_Hint->runAction(repeatForever(blink(1.0f, 1)));
    } else {
        Cup_Idle->setVisible(false);
        Tap_Hint->stopAllActions();
        Tap_Hint->setVisible(false);
    }

    // Every die of this throw kept, and every one scores: a free roll with six dice.
    if (empty == 0 && dead == 0) {
        set_touch_off();
        Next_Roll_Sign->stopAllActions();
        Next_Roll_Sign->setScale(0);
        Next_Roll_Sign->setVisible(true);
        Next_Roll_Sign->runAction(
            sequence(scaleTo(0.5f, 1.0f), repeatForever(sequence(scaleTo(0.2f, 0.9f), scaleTo(0.2f, 1.0f)))));
        Help_Throws += 1;
        starBurstFromCup();
        ++Free_Roll_Count;
        engine::audio().playEffect("free_roll.mp3");
        Next_Round_fun();
    }

    const int roundPoints = roundInPlay() ? Round_Score[Round_No] : 0;
    if (roundPoints + Pick_Points < kBankMinimum) {
        dimBankButton();
    } else {
        Bank_Button->stopAllActions();
        Bank_Button->setOpacity(kLit);
        Bank_Button->runAction(repeatForever(sequence(show(), scaleTo(0.2f, 0.9f), scaleTo(0.2f, 1.0f))));
    }
}

void Play_Area::text_Move_Effect(const std::string& text, engine::Vec2 point) {
    using namespace engine::act;
    Float_Text_Label->stopAllActions();
    Float_Text_Label->setString(text);
    Float_Text_Label->setPosition(point);
    Float_Text_Label->runAction(sequence(spawn(scaleTo(0.5f, 1.0f), moveBy(0.5f, {0, 200})), scaleTo(0, 0)));

    const int stars = engine::randomInt(1, 20);
    for (int k = 1; k <= stars; ++k) {
        auto star = engine::Sprite::create("star.png");
        star->setPosition(point);
        star->setScale(0);
        const float dx = static_cast<float>(engine::randomInt(-100, 100));
        const float dy = static_cast<float>(engine::randomInt(-100, 100));
        star->runAction(sequence(spawn(scaleTo(0.2f, 0.5f), moveBy(0.2f, {dx, dy})), removeSelf()));
        addChild(std::move(star), 100);
    }
}

// Stars burst from the cup one after another, for a free roll.
void Play_Area::starBurstFromCup() {
    using namespace engine::act;
    const engine::Vec2 from = Cup->position();
    const int stars = engine::randomInt(1, 20);
    for (int j = 1; j <= stars; ++j) {
        auto star = engine::Sprite::create("star.png");
        star->setPosition(from);
        star->setScale(0);
        const float dx = static_cast<float>(engine::randomInt(-100, 100));
        const float dy = static_cast<float>(engine::randomInt(-100, 100));
        star->runAction(sequence(
            delay(0.2f * static_cast<float>(j)),
            spawn(rotateTo(0.2f, -720), scaleTo(0.2f, 0.5f), moveTo(0.2f, from + engine::Vec2{dx, dy})),
            scaleTo(0.2f, 0), removeSelf()));
        addChild(std::move(star), 100);
    }
}

// The marker hangs above the die in its slot; a marker of index -1 only removes the old one.
void Play_Area::setSlotMarker(int row, int slot, int scoreIndex, bool overGap) {
    auto* die = Board_Slot[row][slot];
    if (auto* old = die->childByTag(kMarkerTag)) old->removeFromParent();
    if (scoreIndex < 0) return;
    auto marker = engine::Sprite::create("Line_" + std::to_string(scoreIndex) + ".png");
    const auto size = die->contentSize();
    marker->setPosition(size.width / 2 + (overGap ? kHalfSlotSpacing : 0), 1.5f * size.height);
    marker->setTag(kMarkerTag);
    die->addChild(std::move(marker));
}
