/*
 * Answers host calls from a small table with one entry per method, holding whether it is present
 * and what it answers. The scenario edits the table through setAnswer and remove, call reads it
 * and logs the name, and takeCalls empties the log.
 */
#include "hosts/headless/scripted_host.h"

#include <cassert>
#include <iterator>
#include <utility>

namespace {

constexpr HostMethod kEveryMethod[] = {HostMethod::isConnected, HostMethod::showNetworkErrorMessage,
                                       HostMethod::showExitPop, HostMethod::showApplovinRewardAd,
                                       HostMethod::showStartAppRewardAd};

// The enum value is used directly as the array index, so the values must stay within 0 to
// kMethodCount - 1.
std::size_t slot(HostMethod method) {
    return static_cast<std::size_t>(method);
}

}  // namespace

ScriptedHost::ScriptedHost(bool connected) {
    static_assert(std::size(kEveryMethod) == kMethodCount, "ScriptedHost: a host method is not listed");
    methods_[slot(HostMethod::isConnected)].answer = connected;
}

HostAnswer ScriptedHost::call(HostMethod method) {
    calls_.emplace_back(hostMethodName(method));
    const Method& m = methods_[slot(method)];
    if (!m.present) return {};
    // A method that answers nothing is reported as present with false.
    return {true, answersTrueOrFalse(method) && m.answer};
}

void ScriptedHost::setAnswer(HostMethod method, bool value) {
    assert(answersTrueOrFalse(method) && "ScriptedHost::setAnswer: the method answers nothing");
    // Replaces the whole entry, which is how a removed method comes back.
    methods_[slot(method)] = {true, value};
}

void ScriptedHost::remove(HostMethod method) {
    methods_[slot(method)].present = false;
}

std::vector<std::string> ScriptedHost::takeCalls() {
    return std::exchange(calls_, {});
}

std::optional<HostMethod> hostMethodNamed(std::string_view name) {
    for (HostMethod method : kEveryMethod) {
        if (name == hostMethodName(method)) return method;
    }
    return std::nullopt;
}

bool answersTrueOrFalse(HostMethod method) {
    return method == HostMethod::isConnected || method == HostMethod::showApplovinRewardAd ||
           method == HostMethod::showStartAppRewardAd;
}
