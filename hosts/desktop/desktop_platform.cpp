#include "hosts/desktop/desktop_platform.h"

#include <sys/wait.h>
#include <unistd.h>

#include "engine/log.h"

void DesktopPlatform::openLink(const std::string& url) {
    // A leading dash would be read as an option of xdg-open.
    if (url.empty() || url.front() == '-') {
        engine::log("link: refusing to open '%s'", url.c_str());
        return;
    }
    engine::log("link: opening %s", url.c_str());
    // Fork twice so the browser is adopted by init and never left as our zombie.
    pid_t child = fork();
    if (child < 0) {
        engine::log("link: cannot start xdg-open");
        return;
    }
    if (child == 0) {
        if (fork() == 0) {
            char* const argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
            execvp("xdg-open", argv);
        }
        _exit(0);
    }
    waitpid(child, nullptr, 0);
}

void DesktopPlatform::showAlert(const std::string& title, const std::string& message) {
    engine::log("alert: %s: %s", title.c_str(), message.c_str());
}
