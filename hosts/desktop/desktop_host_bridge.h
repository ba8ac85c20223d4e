// The host methods on a Linux desktop. The machine counts as online unless the program was started
// with --offline. The network message and the exit question are small dialogs of the host's own,
// drawn over the game; "Yes" to the exit question ends the program (exit status 0). There is no
// AppLovin or StartApp SDK on a desktop, so their videos are never shown. Every call is logged.
#pragma once

#include <functional>
#include <memory>

#include "hosts/desktop/overlay_panel.h"
#include "services/host_bridge.h"

class DesktopHostBridge : public HostBridge {
  public:
    // `quit` ends the program; called when the player answers "Yes" to the exit question.
    DesktopHostBridge(bool online, std::function<void()> quit);

    HostAnswer call(HostMethod method) override;

  private:
    void showNetworkMessage();
    void askToQuit();

    bool online_;
    std::function<void()> quit_;
    std::unique_ptr<OverlayPanel> dialog_;  // the one dialog on screen, if any
};
