// The application object: what the engine calls when launching has finished and when the app goes to
// the background and comes back. Launch fixes the screen geometry, writes the first-run defaults,
// restores the counters, timers, switches and balances from the store and runs the first scene. The
// object holds no state of its own: everything lives in the shared globals and the store.
#pragma once

#include <vector>

#include "common/sound_switches.h"
#include "engine/application.h"

// The switch operations (setMusicStatus, setSoundStatus) are the ground's SoundSwitches, so the
// screens reach them without this header.
class AppDelegate : public engine::Application, public SoundSwitches {
  public:
    engine::GLContextAttributes glContextAttributes() const override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // Automation: the next throw at the running table deals `faces` (1-6, 7 = the joker) to dice 1, 2,
    // ... instead of drawing them. False when no table is running.
    bool forceNextThrow(std::vector<int> faces);

  private:
    void fixScreenGeometry();
    void writeFirstRunDefaults();
    void restoreCounters();
    void restoreRewardTimer();
    void restoreSpinTimer();
    void repairStalledRewards();
    void applySoundSwitches();
    void restoreBalances();
    void runFirstScene();
};

// The start hook: logs one line and creates the application object in a process-wide owner,
// destroying the previous one. The object lives until the next call or the end of the process.
AppDelegate& startApplication();
