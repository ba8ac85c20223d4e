// The throw: the cup shakes, the faces are chosen through the face layouts, the dice fly to distinct
// landing spots, and 0.8 s later the throw test decides between keeping dice and a Farkle.
#include <algorithm>

#include "common/globals.h"
#include "engine/action.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/random.h"
#include "screen_base/node_names.h"
#include "table/face_layouts.h"
#include "table/play_area.h"
#include "table/scoring_rules.h"

namespace {

using face_layouts::kJokerFace;
const engine::Vec2 kCupMouth{786, 130};

std::string diceImage(int face) {
    return "Play_Dice_" + std::to_string(face) + ".png";
}
std::string litDiceImage(int face) {
    return "Play_Dice_" + std::to_string(face) + "_1.png";
}

}  // namespace

void Play_Area::Roll_Sound() {
    engine::audio().playEffect(Dice_To_Throw > 3 ? "Roall_1.mp3" : "Roall_3.mp3");
}

void Play_Area::Roll_Sound1() {
    // Plays once per die, at 1.0 s after the cup is touched, the delay after which Dice_Create
    // also runs.
    for (int i = 0; i < Dice_To_Throw; ++i) engine::audio().playEffect("Roall_2.mp3");
}

void Play_Area::Dice_Box_Effect() {
    using namespace engine::act;
    // Three shakes of 0.3 s take 0.9 s, so the cup is at rest when the dice appear at 1.0 s.
    Cup->runAction(repeat(sequence(rotateTo(0.1f, -10), rotateTo(0.1f, 10), rotateTo(0.1f, 0)), 3));
    scheduleOnce("Dice_Create", 1.0f, [this] { Dice_Create(); });
}

void Play_Area::Dice_Create() {
    using namespace engine::act;
    // The last throw's data must go first: Face_Count is added to below, and a non-zero spot or
    // Face_Dice entry would still be read as belonging to this throw.
    std::fill(std::begin(Dice_Spot), std::end(Dice_Spot), 0);
    std::fill(std::begin(Face_Count), std::end(Face_Count), 0);
    for (auto& dice : Face_Dice) std::fill(std::begin(dice), std::end(dice), 0);

    const int n = std::clamp(Dice_To_Throw, 1, 6);
    // Draws all the faces before the first landing spot. Both use the shared random engine, so
    // mixing the two would change what a seed replays.
    Chack_Which_Method_Call(n);
    for (int i = 1; i <= n; ++i) {
        location_Get(i);
        const int face = Dice_Face[i - 1];
        const int spot = Dice_Spot[i - 1];
        auto die = engine::Sprite::create(diceImage(1));
        die->setName(indexedName("Dice", i));
        die->setPosition(kCupMouth);
        die->setScale(0);
        // The tag carries the face from here on: touchDiceAndBoard uses it to spot the joker and
        // keepDie to sort the row.
        die->setTag(face);
        // The flight takes 0.6 s and the final delay 0.2 s, so the real face is showing when the
        // throw test runs at 0.8 s.
        die->runAction(sequence(
            spawn(
                scaleTo(0.3f, 1.0f),
                moveTo(0.6f, {static_cast<float>(Pos_X[spot]), static_cast<float>(Pos_Y[spot])}),
                animate({diceImage(1), diceImage(2), diceImage(3), diceImage(4), diceImage(5), diceImage(6)},
                        0.1f)),
            setImage(diceImage(face)), delay(0.2f)));
        Dice[i - 1] = addChild(std::move(die));
        Face_Count[face - 1] += 1;
        // Both the index and the value are the die's number from 1, so 0 means that this die does
        // not show the face.
        Face_Dice[face - 1][i] = i;
    }
    scheduleOnce("Dice_Run_Time_Chack", 0.8f, [this] { Dice_Run_Time_Chack(); });
}

// Plain random once the game is at half its goal or after three free rolls; otherwise a layout that
// suits the number of dice.
void Play_Area::Chack_Which_Method_Call(int n) {
    std::fill(std::begin(Dice_Face), std::end(Dice_Face), 0);
    int method = 0;
    // Forced faces serve one throw and are then cleared. Values are clamped to 1-7 and missing
    // ones drawn: {1, 9} gives 1, the joker and four random faces. `method` stays 0, so a joker
    // dealt on top changes die 6 but leaves die 1 as forced.
    if (forcedFaces_) {
        const auto faces = std::move(*forcedFaces_);
        forcedFaces_.reset();
        for (int i = 0; i < 6; ++i) {
            Dice_Face[i] = i < static_cast<int>(faces.size()) ? std::clamp(faces[i], 1, kJokerFace)
                                                              : engine::randomInt(1, 6);
        }
    } else {
        method = face_layouts::throwsPlainRandom(Help_Throws, Game_Score, Goal) ? face_layouts::kPlainRandom
                                                                                 : face_layouts::chooseMethod(n);
        switch (method) {
            case 1:
                Mehod_Dice_1();
                break;
            case 2:
                Mehod_Dice_2();
                break;
            case 3:
                Mehod_Dice_3();
                break;
            case 4:
                Mehod_Dice_4();
                break;
            default:
                Mehod_Dice_5();
                break;
        }
    }
    // The joker goes to die 6: with fewer dice it is not seen, and still counts as dealt.
    if (Power_Used[1] && !Joker_Dealt) {
        face_layouts::dealJoker(Dice_Face, method);
        // Later throws deal no second joker while this stays set, even if die 6 was not among the
        // dice thrown.
        Joker_Dealt = true;
    }
}

// Like the four methods after it, fills all six entries of Dice_Face from the shared draws;
// Dice_Create then uses the first n.
void Play_Area::Mehod_Dice_1() {
    const auto faces = face_layouts::deal(1);
    std::copy(faces.begin(), faces.end(), Dice_Face);
}

void Play_Area::Mehod_Dice_2() {
    const auto faces = face_layouts::deal(2);
    std::copy(faces.begin(), faces.end(), Dice_Face);
}

void Play_Area::Mehod_Dice_3() {
    const auto faces = face_layouts::deal(3);
    std::copy(faces.begin(), faces.end(), Dice_Face);
}

void Play_Area::Mehod_Dice_4() {
    const auto faces = face_layouts::deal(4);
    std::copy(faces.begin(), faces.end(), Dice_Face);
}

void Play_Area::Mehod_Dice_5() {
    const auto faces = face_layouts::deal(5);
    std::copy(faces.begin(), faces.end(), Dice_Face);
}

void Play_Area::location_Get(int i) {
    // Dice are placed in order, so the later entries are still 0 and only the spots of earlier
    // dice are ruled out.
    Dice_Spot[i - 1] = face_layouts::drawLandingSpot(Dice_Spot);
}

// The throw test, and the glow of every die that scores.
void Play_Area::Dice_Animation() {
    using namespace engine::act;
    // Until this is set, touchDiceAndBoard ignores the thrown dice.
    Dice_Pickable = true;
    const ThrowTest test = testThrow(std::to_array(Face_Count));
    Has_Score = test.hasScore;
    for (int f = 1; f <= kJokerFace; ++f) {
        if (!test.faceScores[f - 1]) continue;
        for (int i = 1; i <= 6; ++i) {
            auto* die = Dice[i - 1];
            // With fewer than six dice thrown the remaining pointers are null.
            if (Face_Dice[f - 1][i] == 0 || !die) continue;
            // A second test (after the joker took a face) restarts the glow instead of adding one.
            die->stopAllActions();
            die->runAction(
                sequence(delay(2.0f), repeatForever(animate({litDiceImage(f), diceImage(f)}, 0.3f))));
        }
    }
}

void Play_Area::Dice_Run_Time_Chack() {
    using namespace engine::act;
    Dice_Animation();
    if (Has_Score) {
        scheduleOnce("set_touch_on", 0.2f, [this] { set_touch_on(); });
        return;
    }

    set_touch_off();
    // Decides both the points and the follow-up. With the second chance unspent, the round's
    // points are not taken here and the panel opens after 1.0 s; otherwise they are lost at once
    // and Play_Round_Chack follows after 2.0 s.
    const bool secondChance = !Second_Chance_Used;
    if (secondChance) {
        offerPower(4);
    } else {
        loseRoundPoints();
    }
    // The count goes up before either follow-up runs, and also for a Farkle that the second chance
    // may still forgive.
    scheduleOnce("farkle_sound", 0.9f, [this] {
        ++Farkle_Count;
        engine::audio().playEffect("farkle.mp3");
    });
    Farkle_Banner->stopAllActions();
    // The banner runs for 2.2 s in all, so it is still shrinking when Play_Round_Chack comes at
    // 2.0 s.
    Farkle_Banner->runAction(sequence(delay(0.5f), scaleTo(0.4f, 1.0f), scaleTo(0.2f, 0.8f),
                                      scaleTo(0.2f, 1.0f), delay(0.5f), scaleTo(0.2f, 0.8f),
                                      scaleTo(0.2f, 0)));
    if (secondChance) {
        scheduleOnce("Frakle_Penal_Create", 1.0f, [this] { Frakle_Penal_Create(); });
    } else {
        scheduleOnce("Play_Round_Chack", 2.0f, [this] { Play_Round_Chack(); });
    }
}

void Play_Area::forceNextFaces(std::vector<int> faces) {
    // Waits for the next Chack_Which_Method_Call; a second call before that replaces the first. An
    // empty list still counts as forced and gives six random faces without a layout.
    forcedFaces_ = std::move(faces);
}
