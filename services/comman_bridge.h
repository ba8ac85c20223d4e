// The device-services bridge, one object for the whole process: sound down and up around videos, the
// network check and its message, the exit dialog, the maker's store page, the two set-up steps of the
// ad plug-ins, and the two countdown timers with their conversions. Times are milliseconds.
//
// A timer runs when both its duration and its end are non-zero and has ended when its end minus the
// current time is below 1. Every change is saved at once ("%ld" decimal texts) in one flush, which
// also carries what the caller wrote just before it (the reward or flag the change belongs with), so
// a kill leaves the last completed change on disk, whole. The timer operations never touch the video
// chances or isSpinEnable: their callers own those.
#pragma once

#include <cstdint>
#include <string>

class CommanBridge {
public:
    // Created on first use; lives until the process ends.
    static CommanBridge* getInstance();

    // ---- device services ---------------------------------------------------------------------------
    // Music 0 and effects 0.001 (the effect player is never stopped).
    void volumeOff();
    // Only when music is on: music 0.6 and effects as the sound switch sets them (0.5 on, 0.001
    // off). Otherwise nothing changes.
    void volumeOn();
    // True only when the host answers that the device is online (false when it cannot be asked).
    bool isInternetConnected();
    void showNetworkErrorMessage();
    // The host asks whether to quit and ends the app itself.
    void showExitDialog();
    // Opens the maker's developer page when connected; otherwise the network message.
    void showMoreApps();
    // The splash's two set-up steps, handed to the ad mediator: first the plug-ins are initialised,
    // then the mediator becomes their listener and the first video is preloaded.
    void initialiseAdPlugins();
    void registerAdListeners();

    // ---- conversions -----------------------------------------------------------------------------------
    // The wall clock: milliseconds since the Unix epoch.
    std::int64_t getCurrentTime() const;
    // hours x 3,600,000 as a 32-bit signed product, then widened (wraps past 596 hours).
    static std::int64_t getHoursToMilisecond(int hours);
    // A span of milliseconds as "HH:MM:SS", each part at least two digits (a negative span: 00:00:-01).
    static std::string getSecondsToHoures(std::int64_t milliseconds);

    // ---- reward timer ------------------------------------------------------------------------------------
    void startRewardAdTimer(int hours);
    // Restarts the full stored duration from now.
    void resumeRewardAdTimer();
    // The wait of a period whose chip videos are used up: resumed when a duration is stored, else
    // started with nextRewardAdSeconds_value hours.
    void startOrResumeRewardAdTimer();
    void stopRewardAdTimer();
    // Duration and end both move back by the hours; the end may fall into the past.
    void reduceRewardAdTimerHours(int hours);

    // ---- spin timer --------------------------------------------------------------------------------------
    void startSpinTimer(int hours);
    // Only while counting: the remaining time becomes the duration; the end stays where it was.
    void pauseSpinTimer();
    // Counting again: end = now + the stored duration.
    void resumeSpinTimer();
    void stopSpinTimer();
    // Counting, with the hours added to the stored duration: end = now + the new duration.
    void addSpinTimerHours(int hours);

private:
    CommanBridge() = default;
};
