// Device services the game asks of the platform: open a link, show a system alert.
#pragma once

#include <string>
#include <vector>

namespace engine {

class Platform {
public:
    virtual ~Platform() = default;
    virtual void openLink(const std::string& url) = 0;
    virtual void showAlert(const std::string& title, const std::string& message) = 0;
};

// Remembers the requests; the headless host and tests use it, the dumps report it.
class RecordingPlatform : public Platform {
public:
    struct Alert {
        std::string title, message;
    };
    void openLink(const std::string& url) override { links.push_back(url); }
    void showAlert(const std::string& title, const std::string& message) override {
        alerts.push_back({title, message});
    }
    std::vector<std::string> links;
    std::vector<Alert> alerts;
};

}  // namespace engine
