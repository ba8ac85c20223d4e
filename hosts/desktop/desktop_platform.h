// Device services on a Linux desktop: links open in the user's browser through xdg-open, system
// alerts go to the log (stderr).
#pragma once

#include "engine/platform.h"

class DesktopPlatform : public engine::Platform {
  public:
    // Runs xdg-open with the link as its one argument, never through a shell, and does not wait.
    void openLink(const std::string& url) override;
    void showAlert(const std::string& title, const std::string& message) override;
};
