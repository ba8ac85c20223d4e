// The static methods of the Java host class, as the game's two host-facing interfaces: HostBridge
// (isConnected, showNetworkErrorMessage, showExitPop, showApplovinRewardAd, showStartAppRewardAd)
// and the engine's Platform (openLink, showAlert). Each call runs on the calling thread with its
// own JNIEnv. A method the class lacks is skipped ("()Z" ones answer false); an exception that a
// method throws is cleared and logged, never left pending for the caller's Java frame.
#pragma once

#include <jni.h>

#include <memory>

#include "engine/platform.h"
#include "services/host_bridge.h"

namespace java_host {

// Looks the methods up in the host class once, at load.
void resolveMethods(JNIEnv* env);

std::unique_ptr<HostBridge> makeHostBridge();
// openLink(String) and showAlert(String title, String message) on the host class; a host without
// them gets a log line instead.
std::unique_ptr<engine::Platform> makePlatform();

}  // namespace java_host
