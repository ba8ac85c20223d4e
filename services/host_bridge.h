// The static methods of the host activity that the library calls. Each host supplies a backend: JNI
// calls on Android, a scripted host in the headless runs, the desktop's own dialogs. A host may lack a
// method: the call is then skipped, and a method that answers true or false counts as false.
#pragma once

#include <memory>

enum class HostMethod {
    isConnected,              // "()Z": true only when the device is online
    showNetworkErrorMessage,  // "()V": tell the player there is no connection
    showExitPop,              // "()V": ask whether to quit; the host ends the app itself
    showApplovinRewardAd,     // "()Z": true = a video is on screen and a native callback follows
    showStartAppRewardAd,     // "()Z": as above
};

struct HostAnswer {
    bool found = false;  // the host has the method
    bool value = false;  // its answer ("()Z" methods); false for the others
};

class HostBridge {
public:
    virtual ~HostBridge() = default;
    virtual HostAnswer call(HostMethod method) = 0;
};

// "isConnected", "showExitPop", ... as the host names them.
const char* hostMethodName(HostMethod method);
// Whether the method gives an answer ("()Z"); the others return nothing.
bool hostMethodAnswers(HostMethod method);

// The process's host. Until a host installs one, every method is missing.
HostBridge& hostBridge();
// Installs the host's backend (null restores the empty one); the bridge lives until replaced.
void setHostBridge(std::unique_ptr<HostBridge> bridge);
// Calls the method; false when it is missing or answers false.
bool callHost(HostMethod method);
