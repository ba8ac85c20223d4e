/*
 * Gives the screens one object for sound muting, host dialogs, ad set-up and the reward and spin
 * timers. Each timer is a pair: a span in milliseconds, despite the "Seconds" in its name, and the
 * wall-clock moment it ends. A change updates the pair in memory, writes the records that changed
 * and flushes once. The span outlives a pause, and resuming turns it back into an end time.
 */
#include "services/comman_bridge.h"

#include <cstdio>

#include "common/globals.h"
#include "common/saved_keys.h"
#include "common/sound_volumes.h"
#include "engine/engine.h"
#include "services/ad_network.h"
#include "services/build_settings.h"
#include "services/host_bridge.h"

namespace {

constexpr std::uint32_t kMillisecondsPerHour = 3'600'000;

// Timer records are decimal texts of the millisecond count. A change writes both of its records and
// then flushes once, with whatever its caller wrote before it: a kill keeps all of it or none.
void saveMilliseconds(const char* key, std::int64_t value) {
    engine::store().setString(key, std::to_string(value));
}

void flushTimer() {
    engine::store().flush();
}

}  // namespace

CommanBridge* CommanBridge::getInstance() {
    static CommanBridge instance;
    return &instance;
}

// ---- device services ---------------------------------------------------------------------------------

void CommanBridge::volumeOff() {
    engine::audio().setMusicVolume(sound_volume::kMusicOff);
    engine::audio().setEffectVolume(sound_volume::kEffectsOff);
}

void CommanBridge::volumeOn() {
    if (!isMusicOn) return;
    engine::audio().setMusicVolume(sound_volume::kMusicOn);
    // The effects come back as loud as the sound switch has them, not louder.
    engine::audio().setEffectVolume(isSoundOn ? sound_volume::kEffectsOn : sound_volume::kEffectsOff);
}

bool CommanBridge::isInternetConnected() { return callHost(HostMethod::isConnected); }

void CommanBridge::showNetworkErrorMessage() { callHost(HostMethod::showNetworkErrorMessage); }

void CommanBridge::showExitDialog() { callHost(HostMethod::showExitPop); }

void CommanBridge::showMoreApps() {
    if (!isInternetConnected()) {
        showNetworkErrorMessage();
        return;
    }
    engine::platform().openLink(build_settings::storePageUrl);
}

// Creates the mediator if nothing has yet, which also restores the orders and sends the
// configuration request. The splash calls this before registerAdListeners, which already asks
// AdMob to preload.
void CommanBridge::initialiseAdPlugins() { AdNetwork::getInstance()->initialisePlugins(); }

void CommanBridge::registerAdListeners() { AdNetwork::getInstance()->registerListeners(); }

// ---- conversions ---------------------------------------------------------------------------------------

std::int64_t CommanBridge::getCurrentTime() const { return engine::wallClock().nowMs(); }

// The result fits up to 596 hours (2,145,600,000 ms); 597 hours passes the 32-bit limit and comes
// out as -2,145,767,296.
std::int64_t CommanBridge::getHoursToMilisecond(int hours) {
    // A 32-bit product that wraps like the original int arithmetic, without signed overflow.
    auto product = static_cast<std::uint32_t>(hours) * kMillisecondsPerHour;
    return static_cast<std::int32_t>(product);
}

// Whole seconds only, the rest is dropped: 3,725,999 ms is 3725 s and gives "01:02:05". Hours are
// not folded into days, so 100 hours reads "100:00:00".
std::string CommanBridge::getSecondsToHoures(std::int64_t milliseconds) {
    // long long, not long: a 32-bit long (armeabi-v7a) would cut spans over 24.8 days.
    const auto seconds = static_cast<long long>(milliseconds / 1000);
    char text[64];
    std::snprintf(text, sizeof text, "%.2lld:%.2lld:%.2lld", seconds / 3600, (seconds % 3600) / 60, seconds % 60);
    return text;
}

// ---- reward timer --------------------------------------------------------------------------------------

void CommanBridge::startRewardAdTimer(int hours) {
    nextRewardAdSeconds = getHoursToMilisecond(hours);
    nextRewardAdTime = getCurrentTime() + nextRewardAdSeconds;
    saveMilliseconds(saved_key::nextRewardAdSeconds, nextRewardAdSeconds);
    saveMilliseconds(saved_key::nextRewardAdTime, nextRewardAdTime);
    flushTimer();
}

// Counts the stored span again from now. The span itself does not change, so only the end time is
// written.
void CommanBridge::resumeRewardAdTimer() {
    nextRewardAdTime = getCurrentTime() + nextRewardAdSeconds;
    saveMilliseconds(saved_key::nextRewardAdTime, nextRewardAdTime);
    flushTimer();
}

// A span of zero means that no timer is set, the state stopRewardAdTimer leaves; then a full one
// starts, its length given in hours. Any other span is resumed.
void CommanBridge::startOrResumeRewardAdTimer() {
    if (nextRewardAdSeconds != 0) {
        resumeRewardAdTimer();
    } else {
        startRewardAdTimer(nextRewardAdSeconds_value);
    }
}

void CommanBridge::stopRewardAdTimer() {
    nextRewardAdSeconds = 0;
    nextRewardAdTime = 0;
    saveMilliseconds(saved_key::nextRewardAdSeconds, nextRewardAdSeconds);
    saveMilliseconds(saved_key::nextRewardAdTime, nextRewardAdTime);
    flushTimer();
}

// Span and end move by the same amount so that they stay in step: taking 1 hour off a 2-hour span
// leaves 3,600,000 ms and an end one hour earlier. Neither is held at zero.
void CommanBridge::reduceRewardAdTimerHours(int hours) {
    auto span = getHoursToMilisecond(hours);
    nextRewardAdSeconds -= span;
    nextRewardAdTime -= span;
    saveMilliseconds(saved_key::nextRewardAdSeconds, nextRewardAdSeconds);
    saveMilliseconds(saved_key::nextRewardAdTime, nextRewardAdTime);
    flushTimer();
}

// ---- spin timer ----------------------------------------------------------------------------------------

void CommanBridge::startSpinTimer(int hours) {
    isSpinTimerStart = true;
    nextSpinSeconds = getHoursToMilisecond(hours);
    nextSpinTime = getCurrentTime() + nextSpinSeconds;
    saveMilliseconds(saved_key::nextSpinSeconds, nextSpinSeconds);
    saveMilliseconds(saved_key::nextSpinTime, nextSpinTime);
    flushTimer();
}

// Turns the end time into the time left: with the end at 10,000, a pause at 4,000 stores 6,000,
// and a resume at 9,000 sets the end to 15,000.
void CommanBridge::pauseSpinTimer() {
    // A second pause must not measure again, because the clock has run on since the first and the
    // paused time would be taken off the span.
    if (!isSpinTimerStart) return;
    isSpinTimerStart = false;
    nextSpinSeconds = nextSpinTime - getCurrentTime();
    nextSpinTime = getCurrentTime() + nextSpinSeconds;
    saveMilliseconds(saved_key::nextSpinSeconds, nextSpinSeconds);
    saveMilliseconds(saved_key::nextSpinTime, nextSpinTime);
    flushTimer();
}

// Meant to follow a pause, which is what stores the time left. On a running timer the span is
// still the one last stored, so the count would begin again from that.
void CommanBridge::resumeSpinTimer() {
    isSpinTimerStart = true;
    nextSpinTime = getCurrentTime() + nextSpinSeconds;
    saveMilliseconds(saved_key::nextSpinTime, nextSpinTime);
    flushTimer();
}

void CommanBridge::stopSpinTimer() {
    nextSpinSeconds = 0;
    nextSpinTime = 0;
    isSpinTimerStart = false;
    saveMilliseconds(saved_key::nextSpinSeconds, nextSpinSeconds);
    saveMilliseconds(saved_key::nextSpinTime, nextSpinTime);
    flushTimer();
}

// Extends the stored span and counts it from now, starting the timer if it was paused or stopped.
// Paused with 1,800,000 ms left, adding 1 hour gives 5,400,000 ms; after a stop the span is 0, so
// this equals startSpinTimer.
void CommanBridge::addSpinTimerHours(int hours) {
    isSpinTimerStart = true;
    nextSpinSeconds += getHoursToMilisecond(hours);
    nextSpinTime = getCurrentTime() + nextSpinSeconds;
    saveMilliseconds(saved_key::nextSpinSeconds, nextSpinSeconds);
    saveMilliseconds(saved_key::nextSpinTime, nextSpinTime);
    flushTimer();
}
