#include "app/app_delegate.h"

#include <charconv>
#include <memory>
#include <string>

#include "common/globals.h"
#include "common/saved_keys.h"
#include "common/scene_factories.h"
#include "common/sound_volumes.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "services/comman_bridge.h"
#include "table/play_area.h"

namespace {

constexpr engine::Size kDesignSize{1136, 640};
// A device wider than the design by more than this many points gets the long-device adjustments.
constexpr float kLongDeviceExcess = 25;

// Timer records are decimal texts; an empty or malformed one ("soon", "1000x") reads as 0 (a stopped
// timer).
std::int64_t parseMilliseconds(const std::string& text) {
    std::int64_t value = 0;
    const char* last = text.data() + text.size();
    auto [end, error] = std::from_chars(text.data(), last, value);
    return error == std::errc() && end == last ? value : 0;
}

void saveBool(const char* key, bool value) {
    engine::store().setBool(key, value);
    engine::store().flush();
}

void saveInt(const char* key, int value) {
    engine::store().setInt(key, value);
    engine::store().flush();
}

}  // namespace

engine::GLContextAttributes AppDelegate::glContextAttributes() const {
    engine::GLContextAttributes attributes;
    attributes.red = 8;
    attributes.green = 8;
    attributes.blue = 8;
    attributes.alpha = 8;
    attributes.depth = 24;
    attributes.stencil = 8;
    return attributes;
}

bool AppDelegate::applicationDidFinishLaunching() {
    fixScreenGeometry();
    writeFirstRunDefaults();
    Check_Pos_Y = screenSize.height / 640;
    restoreCounters();
    restoreRewardTimer();
    restoreSpinTimer();
    repairStalledRewards();
    applySoundSwitches();
    restoreBalances();
    runFirstScene();
    return true;
}

// The design area is 1136 x 640; one side of the visible area keeps its design length and the other
// follows the device's shape. The game layer is then offset to centre the design area.
void AppDelegate::fixScreenGeometry() {
    auto& view = engine::view();
    CurscreenSize = view.frameSize();
    const float designAspect = kDesignSize.width / kDesignSize.height;
    const float deviceAspect = CurscreenSize.width / CurscreenSize.height;
    if (designAspect >= deviceAspect) {
        ViewResolutionSize.height = CurscreenSize.height * kDesignSize.width / CurscreenSize.width;
    } else {
        ViewResolutionSize.width = CurscreenSize.width * kDesignSize.height / CurscreenSize.height;
    }

    if (!view.exists()) view.create("Farkle");
    engine::director().setAnimationInterval(1.0 / 60.0);
    screenSize = kDesignSize;

    if (designAspect > deviceAspect) {
        GameLayerPositionY = (ViewResolutionSize.height - kDesignSize.height) * 0.5f;
        view.setDesignResolution(kDesignSize, engine::ResolutionPolicy::FixedWidth);
        BackgroundScale = ViewResolutionSize.height / kDesignSize.height;
        ViewResolutionSize.width = kDesignSize.width;
    } else {
        GameLayerPositionX = (ViewResolutionSize.width - kDesignSize.width) * 0.5f;
        view.setDesignResolution(kDesignSize, engine::ResolutionPolicy::FixedHeight);
        BackgroundScale = ViewResolutionSize.width / kDesignSize.width;
        ViewResolutionSize.height = kDesignSize.height;
        if (ViewResolutionSize.width > kDesignSize.width + kLongDeviceExcess) LongdeviceScaleYDiff = 35;
    }
    view.setContentScaleFactor(1);
}

// No part of the game passes a default to the store: the start values are written once, here.
void AppDelegate::writeFirstRunDefaults() {
    if (engine::store().getBool(saved_key::isGameLaunchFirstTime)) return;
    saveBool(saved_key::isGameLaunchFirstTime, true);
    saveBool(saved_key::isMusicOn, true);
    saveBool(saved_key::isSoundOn, true);
    saveInt(saved_key::Power_Total, 10);
    saveInt(saved_key::Chips_Total, 100);
    saveInt(saved_key::avalableNoOfChanceToViewVideo, firstTimeAvalableNoOfChanceToViewVideo);
    saveInt(saved_key::avalableNoOfChanceToViewVideoForSpin, firstTimeAvalableNoOfChanceToViewVideoForSpin);
    isSpinEnable = true;
    saveBool(saved_key::isSpinEnable, true);
}

void AppDelegate::restoreCounters() {
    const auto& store = engine::store();
    isSpinEnable = store.getBool(saved_key::isSpinEnable);
    avalableNoOfChanceToViewVideo = store.getInt(saved_key::avalableNoOfChanceToViewVideo);
    avalableNoOfChanceToViewVideoForSpin = store.getInt(saved_key::avalableNoOfChanceToViewVideoForSpin);
}

// The timers count in wall-clock time while the app is closed: one that ended meanwhile is stopped
// now, the reward timer only when no video chance is left.
void AppDelegate::restoreRewardTimer() {
    auto& store = engine::store();
    nextRewardAdSeconds = parseMilliseconds(store.getString(saved_key::nextRewardAdSeconds));
    nextRewardAdTime = parseMilliseconds(store.getString(saved_key::nextRewardAdTime));
    if (nextRewardAdSeconds == 0 || nextRewardAdTime == 0 || avalableNoOfChanceToViewVideo > 0) return;
    auto* bridge = CommanBridge::getInstance();
    if (nextRewardAdTime - bridge->getCurrentTime() > 0) return;
    // The refill is flushed with the timer's stop.
    store.setInt(saved_key::avalableNoOfChanceToViewVideo, firstTimeAvalableNoOfChanceToViewVideo);
    bridge->stopRewardAdTimer();
    avalableNoOfChanceToViewVideo = store.getInt(saved_key::avalableNoOfChanceToViewVideo);
    engine::log("Video Chance : %d", avalableNoOfChanceToViewVideo);
}

// The spin timer is only restored when the spin is not already available.
void AppDelegate::restoreSpinTimer() {
    auto& store = engine::store();
    nextSpinSeconds = parseMilliseconds(store.getString(saved_key::nextSpinSeconds));
    nextSpinTime = parseMilliseconds(store.getString(saved_key::nextSpinTime));
    if (nextSpinSeconds == 0 || nextSpinTime == 0 || isSpinEnable) return;
    isSpinTimerStart = true;
    auto* bridge = CommanBridge::getInstance();
    if (nextSpinTime - bridge->getCurrentTime() > 0) return;
    isSpinEnable = true;
    store.setBool(saved_key::isSpinEnable, isSpinEnable);
    bridge->stopSpinTimer();
}

// No rule changes a store that holds no free spin and no spin timer, or no chip videos and no reward
// timer (left so by a kill in an older build, or edited by hand): the spin would never come back, the
// videos never be refilled. Such a store is repaired here: the spin is free, the reward timer starts.
void AppDelegate::repairStalledRewards() {
    const bool spinTimerRuns = nextSpinSeconds != 0 && nextSpinTime != 0;
    if (!isSpinEnable && !spinTimerRuns) {
        engine::log("launch: no free spin and no spin timer saved; the spin is free again");
        isSpinEnable = true;
        saveBool(saved_key::isSpinEnable, isSpinEnable);
    }
    const bool rewardTimerRuns = nextRewardAdSeconds != 0 && nextRewardAdTime != 0;
    if (avalableNoOfChanceToViewVideo < 1 && !rewardTimerRuns) {
        engine::log("launch: no chip videos left and no reward timer saved; the reward timer starts");
        CommanBridge::getInstance()->startOrResumeRewardAdTimer();
    }
}

void AppDelegate::applySoundSwitches() {
    isMusicOn = engine::store().getBool(saved_key::isMusicOn);
    setMusicStatus(isMusicOn ? 1.0f : 0.0f);
    isSoundOn = engine::store().getBool(saved_key::isSoundOn);
    setSoundStatus(isSoundOn ? 1.0f : 0.0f);
}

void AppDelegate::restoreBalances() {
    Power_Total = engine::store().getInt(saved_key::Power_Total);
    Chips_Total = engine::store().getInt(saved_key::Chips_Total);
}

// The splash leads on to the home screen.
void AppDelegate::runFirstScene() {
    engine::director().runWithScene(createScreenScene(Screen::Splash));
}

// Switches silence the game through the volumes only: nothing is ever stopped or paused.
void AppDelegate::applicationDidEnterBackground() {
    engine::director().stopAnimation();
    engine::audio().setMusicVolume(sound_volume::kMusicOff);
    engine::audio().setEffectVolume(sound_volume::kEffectsOff);
}

void AppDelegate::applicationWillEnterForeground() {
    engine::director().startAnimation();
    if (isMusicOn) {
        engine::audio().setMusicVolume(sound_volume::kMusicOn);
        engine::audio().setEffectVolume(1.0f);
    }
}

bool AppDelegate::forceNextThrow(std::vector<int> faces) {
    auto* table = Play_Area::running();
    if (!table) return false;
    table->forceNextFaces(std::move(faces));
    return true;
}

AppDelegate& startApplication() {
    static std::unique_ptr<AppDelegate> owner;
    engine::log("main: start hook: creating the application");
    owner.reset();
    owner = std::make_unique<AppDelegate>();
    return *owner;
}
