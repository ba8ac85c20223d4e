/*
 * Shows the home menu and turns a tap into one action: the sound switch, mode selection, other
 * games, the social page or a bounce of the title. init builds the nodes and sets Touch_Lock;
 * first_effect brings in the title and two buttons and schedules touch_true, which opens the
 * screen to taps. onTouchesBegan hands a tap to one press method, which sets the lock again for a
 * time or, for play, until Go_Effect replaces the scene. Coin_Animation runs beside this on its
 * own timer.
 */
#include "screens/main_scrren.h"

#include <cstdio>
#include <string>

#include "common/globals.h"
#include "common/scene_factories.h"
#include "common/sound_switches.h"
#include "common/sound_volumes.h"
#include "engine/action.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/random.h"
#include "screen_base/screen_nodes.h"
#include "services/build_settings.h"
#include "services/comman_bridge.h"

namespace {

constexpr char kSoundOn[] = "mainscreen_Sound.png";
constexpr char kSoundOff[] = "mainscreen_Sound_off.png";
constexpr char kFallingCoin[] = "Falling_Coin";
constexpr int kCoinFrames = 10;

// Kind 3, frame 10 gives "Coin_Animation_3_10.png". Kinds run from 1 to 5, frames from 1 to
// kCoinFrames.
std::string coinFrame(int kind, int frame) {
    char name[48];
    std::snprintf(name, sizeof name, "Coin_Animation_%d_%d.png", kind, frame);
    return name;
}

// Wait, two slow breaths, a rest; for ever. The first wait staggers the buttons.
engine::ActionPtr buttonPulse(float firstWait) {
    using namespace engine::act;
    // The wait is inside the loop, so it counts in every round: 0.7 s makes a round of 0.7 + 2 x
    // 1.0 + 2.3 = 5.0 s, 0.9 s one of 5.2 s. The buttons therefore drift against each other
    // instead of keeping a fixed offset.
    return repeatForever(sequence(delay(firstWait),
                                  repeat(sequence(scaleTo(0.5f, 0.95f), scaleTo(0.5f, 1.0f)), 2),
                                  delay(2.3f)));
}

// A glow turning behind its button, as the button's child.
engine::Sprite* addGlow(engine::Sprite* button, float scale, const std::string& name) {
    const auto size = button->contentSize();
    auto* glow = screens::addSprite(button, "Btn_Partical.png", {size.width / 2, size.height / 2}, name, -1);
    glow->setScale(scale);
    glow->runAction(engine::act::repeatForever(engine::act::rotateTo(3.0f, 720)));
    return glow;
}

}  // namespace

std::unique_ptr<engine::Scene> Main_Scrren::createScene() {
    return engine::sceneWithLayer<Main_Scrren>();
}

bool Main_Scrren::init() {
    using namespace screens;
    addTouchListener(engine::touchListenerCalling(this));
    addKeyListener(engine::keyListenerCalling(this));

    // A full-screen background: stretched to cover the visible area on every screen shape.
    Background = addSprite(this, "mainscreen_Background.png", viewPoint(568, 320), "Background");
    Background->setScale(BackgroundScale);
    Title = addSprite(this, "mainscreen_title.png", viewPoint(560, 1500), "Title", 2);
    Play_Button = addSprite(this, "mainscreen_Play.png", viewPoint(554, 153), "Play_Button", 2);
    Play_Button->setScale(0);
    // first_effect has no entrance for this button: the first scaleTo of the pulse is what grows
    // it from 0, 0.7 s after it starts.
    Play_Button->runAction(buttonPulse(0.7f));
    Play_Glow = addGlow(Play_Button, 1.0f, "Play_Glow");
    Sound_Button = addSprite(this, kSoundOn, viewPoint(295, 160), "Sound_Button", 2);
    Sound_Button->setScale(0);
    Sound_Button->runAction(buttonPulse(0.9f));
    Sound_Glow = addGlow(Sound_Button, 0.7f, "Sound_Glow");
    More_Games_Button = addSprite(this, "mainscreen_Setting.png", viewPoint(830, 160), "More_Games_Button", 2);
    More_Games_Button->setScale(0);
    Social_Button = addSprite(this, "BTN_FB_like.png", viewPoint(1045, 595), "Social_Button", 2);
    More_Games_Glow = addGlow(More_Games_Button, 0.7f, "More_Games_Glow");
    More_Games_Button->runAction(buttonPulse(1.1f));
    Coin_Heap = addSprite(this, "Coin_Objects.png", viewPoint(568, 70), "Coin_Heap", 2);
    Coin_Heap->setScale(BackgroundScale);

    // Stopped before it joins the layer, so nothing sparkles until pressPlay moves it to the play
    // button and restarts it. The layer takes ownership with the move; Burst is a plain pointer
    // for later use.
    auto burst = engine::ParticleSystem::create("Play_Btn.plist");
    burst->setPosition(viewPoint(365, 555));
    burst->setName("Burst");
    burst->stopSystem();
    Burst = addChild(std::move(burst), 100);

    engine::audio().playMusic("bg_music.mp3", true);
    if (isMusicOn) engine::audio().setMusicVolume(sound_volume::kMusicOn);
    Sound_Button->setImage(isMusicOn ? kSoundOn : kSoundOff);

    // After 2 s, a coin every 0.5 s. Each takes 6 s to fall, so about 6 / 0.5 = 12 are on their
    // way at a time.
    schedule("Coin_Animation", 0.5f, [this](float) { Coin_Animation(); }, 2.0f);
    scheduleOnce("first_effect", 0.5f, [this] { first_effect(); });
    // Closed until first_effect's timer calls touch_true; otherwise taps would be handled while
    // the entrance is still running.
    Touch_Lock = true;
    return true;
}

void Main_Scrren::first_effect() {
    using namespace engine::act;
    const auto rest = screens::viewPoint(560, 618);
    Title->runAction(moveTo(1.0f, rest));
    // Waits out the 1 s slide before hopping, since both actions move the title. Each hop ends on
    // the same resting point, so the title does not wander over many rounds.
    Title->runAction(sequence(
        delay(2.0f), repeatForever(sequence(delay(0.3f), jumpTo(1.0f, rest, 10, 2), delay(2.3f)))));
    More_Games_Button->runAction(sequence(delay(1.4f), scaleTo(0.5f, 1.0f)));
    Sound_Button->runAction(sequence(delay(2.0f), scaleTo(0.5f, 1.0f)));
    // With the 0.5 s before this step, the screen takes no taps for its first 5.5 s.
    scheduleOnce("touch_true", 5.0f, [this] { touch_true(); });
}

void Main_Scrren::touch_true() {
    Touch_Lock = false;
}

// The press methods get here only with the lock open, so the touch_true step of the previous lock
// has already run and cannot cut this one short.
void Main_Scrren::lockFor(float seconds) {
    Touch_Lock = true;
    scheduleOnce("touch_true", seconds, [this] { touch_true(); });
}

// A coin falls from above the view on the left or the right and is removed once below it, so a long
// stay on this screen does not pile up nodes.
void Main_Scrren::Coin_Animation() {
    using namespace engine::act;
    const int side = engine::randomInt(1, 2);
    // Side 1 drops the coin at x 100 to 250, side 2 at 800 to 1000, away from the middle, where
    // the title and the play button are centred.
    const int x = side == 1 ? engine::randomInt(100, 250) : engine::randomInt(800, 1000);
    const int kind = engine::randomInt(1, 5);
    // All coins share one name, which is how fallingCoins finds them; depth 0 keeps them behind
    // the buttons and the title at 2.
    auto* coin = screens::addSprite(this, coinFrame(kind, 1), screens::viewPoint(static_cast<float>(x), 1500),
                                    kFallingCoin, 0);
    std::vector<std::string> frames;
    for (int f = 1; f <= kCoinFrames; ++f) frames.push_back(coinFrame(kind, f));
    coin->runAction(repeatForever(animate(std::move(frames), 0.2f)));
    coin->runAction(
        sequence(moveTo(6.0f, screens::viewPoint(static_cast<float>(x), -400)), removeSelf()));
}

void Main_Scrren::Go_Effect() {
    // pressPlay sets 1 and keeps the lock, so no other press can change the choice in the second
    // before this runs.
    if (Chosen_Action != 1) return;
    engine::director().replaceScene(createScreenScene(Screen::ModeSelection), 0.5f);
}

void Main_Scrren::onTouchesBegan(const std::vector<engine::Touch>& touches) {
    if (touches.empty()) return;
    // Only the first touch of an event counts, and where two buttons overlap the earlier branch
    // wins, so the order below matters.
    const auto point = touches.front().location;
    // Each button is tried in turn; while the lock is set none of them takes the touch.
    if (screens::isHit(Sound_Button, point) && !Touch_Lock) {
        pressSound();
    } else if (screens::isHit(Play_Button, point) && !Touch_Lock) {
        pressPlay();
    } else if (screens::isHit(More_Games_Button, point) && !Touch_Lock) {
        pressMoreGames();
    } else if (screens::isHit(Social_Button, point) && !Touch_Lock) {
        pressSocial();
    } else if (screens::isHit(Title, point) && !Touch_Lock) {
        pressTitle();
    }
}

// The tap sounds at the old setting; music and effects then switch together, following the music.
void Main_Scrren::pressSound() {
    screens::playEffect(screens::kTapSound);
    lockFor(0.8f);
    Sound_Button->runAction(screens::pressBounce());
    if (isMusicOn) {
        Sound_Button->setImage(kSoundOff);
        SoundSwitches::setMusicStatus(0);
        SoundSwitches::setSoundStatus(0);
    } else {
        Sound_Button->setImage(kSoundOn);
        SoundSwitches::setMusicStatus(1);
        SoundSwitches::setSoundStatus(1);
    }
}

// The lock stays set: the next scene takes over.
void Main_Scrren::pressPlay() {
    Touch_Lock = true;
    Chosen_Action = 1;
    screens::playEffect("particle_sparkle.mp3");
    // Moved before the restart, so the particles come from the button and not from where init put
    // the system. The burst then has 1 s to play before Go_Effect starts the fade.
    Burst->setPosition(Play_Button->position());
    Burst->resetSystem();
    scheduleOnce("Go_Effect", 1.0f, [this] { Go_Effect(); });
    Play_Button->runAction(screens::pressBounce());
}

void Main_Scrren::pressMoreGames() {
    Chosen_Action = 2;
    lockFor(1.0f);
    screens::playEffect(screens::kTapSound);
    CommanBridge::getInstance()->showMoreApps();
    More_Games_Button->runAction(screens::pressBounce());
}

void Main_Scrren::pressSocial() {
    Chosen_Action = 3;
    lockFor(1.0f);
    screens::playEffect(screens::kTapSound);
    engine::platform().openLink(build_settings::socialPageUrl);
    Social_Button->runAction(screens::pressBounce());
}

void Main_Scrren::pressTitle() {
    lockFor(2.35f);
    Title->runAction(screens::pressBounce());
}

// Lock or not, the host asks whether to quit.
void Main_Scrren::onKeyReleased(engine::KeyCode key) {
    if (key != engine::KeyCode::Back) return;
    CommanBridge::getInstance()->showExitDialog();
}

int Main_Scrren::fallingCoins() const {
    int count = 0;
    // Counted by name because no pointers to the coins are kept; they would dangle once a coin
    // removed itself.
    for (const auto* child : children()) count += child->name() == kFallingCoin ? 1 : 0;
    return count;
}

void Main_Scrren::dumpState(nlohmann::json& out) const {
    using screens::describe;
    engine::Json s = engine::Json::object();
    s["Background"] = describe(Background);
    s["Title"] = describe(Title);
    s["Play_Button"] = describe(Play_Button);
    s["Play_Glow"] = describe(Play_Glow);
    s["Sound_Button"] = describe(Sound_Button);
    s["Sound_Glow"] = describe(Sound_Glow);
    s["More_Games_Button"] = describe(More_Games_Button);
    s["Social_Button"] = describe(Social_Button);
    s["More_Games_Glow"] = describe(More_Games_Glow);
    s["Coin_Heap"] = describe(Coin_Heap);
    s["Burst"] = describe(Burst);
    // Added to the object that describe has just filled, so it must come after that line, which
    // would overwrite it.
    s["Burst"]["active"] = Burst->isActive();
    s["Touch_Lock"] = Touch_Lock;
    s["Chosen_Action"] = Chosen_Action;
    s["Falling_Coins"] = fallingCoins();
    out["Main_Scrren"] = std::move(s);
}
