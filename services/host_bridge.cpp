/*
 * Routes the library's calls to the backend the host has installed. callHost goes through
 * hostBridge() and setHostBridge swaps the backend; both share the one pointer in installedHost(),
 * which starts as a backend that has no methods.
 */
#include "services/host_bridge.h"

namespace {

class NoHost : public HostBridge {
public:
    HostAnswer call(HostMethod) override { return {}; }
};

std::unique_ptr<HostBridge>& installedHost() {
    static std::unique_ptr<HostBridge> bridge = std::make_unique<NoHost>();
    return bridge;
}

}  // namespace

const char* hostMethodName(HostMethod method) {
    switch (method) {
        case HostMethod::isConnected:
            return "isConnected";
        case HostMethod::showNetworkErrorMessage:
            return "showNetworkErrorMessage";
        case HostMethod::showExitPop:
            return "showExitPop";
        case HostMethod::showApplovinRewardAd:
            return "showApplovinRewardAd";
        case HostMethod::showStartAppRewardAd:
            return "showStartAppRewardAd";
    }
    return "unknown";
}

bool hostMethodAnswers(HostMethod method) {
    return method == HostMethod::isConnected || method == HostMethod::showApplovinRewardAd ||
           method == HostMethod::showStartAppRewardAd;
}

HostBridge& hostBridge() { return *installedHost(); }

void setHostBridge(std::unique_ptr<HostBridge> bridge) {
    // The pointer must never be null, since hostBridge() dereferences it unchecked. The old
    // backend is destroyed here, so a reference taken earlier from hostBridge() must not be used
    // afterwards.
    installedHost() = bridge ? std::move(bridge) : std::make_unique<NoHost>();
}

bool callHost(HostMethod method) {
    auto answer = hostBridge().call(method);
    return answer.found && answer.value;
}
