// --test-request: one request of the game's own, made one second after the first frame, so tests
// and demos reach the host's dialogs and the demo video before the screens that ask for them are
// at hand. It asks through the game's services exactly as a screen does:
//   video            the ad plug-ins are set up as the splash sets them up, then a rewarded video is
//                    asked for as a video button asks; rewardAdStatus is polled every frame and its
//                    outcome logged ("test request: rewardAdStatus 1"), then marked handled (-1)
//   exit-dialog      the exit question, as the back key on the home screen asks for it
//   network-message  the no-connection message, as a video button asks for it when offline
#pragma once

#include <optional>
#include <string_view>

class TestRequest {
  public:
    enum class Kind { Video, ExitDialog, NetworkMessage };
    // The request named so, or nullopt.
    static std::optional<Kind> named(std::string_view name);

    explicit TestRequest(Kind kind) : kind_(kind) {}
    // After each frame, with the frame time since the first frame.
    void afterFrame(double secondsSinceFirstFrame);

  private:
    static constexpr double kDelaySeconds = 1;
    Kind kind_;
    bool made_ = false;
    bool polling_ = false;
};
