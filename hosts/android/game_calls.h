// Calls into the game from any thread, run in order on the game's thread. The host's UI thread, the
// ad SDKs' callback threads and the render thread may all call the library's natives at once; those
// that change the game are posted here and run at the start of the next frame, before the frame
// itself, oldest first. A call posted before the game has started waits for its first frame.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

class GameCalls {
public:
    // Any thread.
    void post(std::function<void()> call);
    // The game's thread: runs every call posted before this run began, oldest first. Calls that
    // they post wait for the next run, so a call that posts again cannot keep a frame from ending.
    void runPending();

private:
    std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
};
