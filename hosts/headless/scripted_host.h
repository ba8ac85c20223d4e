// The host activity of the headless runs: it answers the library's host calls as the scenario sets
// them ("host isConnected false", "host missing showExitPop") and records every call by its method
// name, found or not, for the dumps' "host_calls".
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/host_bridge.h"

class ScriptedHost : public HostBridge {
  public:
    // Every method present; isConnected answers `connected`, the two video methods false.
    explicit ScriptedHost(bool connected = true);

    HostAnswer call(HostMethod method) override;

    // The method answers `value` from now on (one removed before is present again). Only for the
    // methods that answer true or false.
    void setAnswer(HostMethod method, bool value);
    // The method is missing from now on: the library skips it.
    void remove(HostMethod method);

    // The calls made since the last take, in order.
    std::vector<std::string> takeCalls();
    const std::vector<std::string>& calls() const { return calls_; }

  private:
    struct Method {
        bool present = true;
        bool answer = false;
    };
    static constexpr std::size_t kMethodCount = 5;
    std::array<Method, kMethodCount> methods_;
    std::vector<std::string> calls_;
};

// The host method named so ("isConnected", ...), or nullopt.
std::optional<HostMethod> hostMethodNamed(std::string_view name);
// True for the "()Z" methods, which answer true or false.
bool answersTrueOrFalse(HostMethod method);
