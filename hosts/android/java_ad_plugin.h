// The ad plug-in of libfarkle.so: AdMob and Unity Ads as the Java host reaches them. Every call is a
// static method of the host class (adMobInitialise, unityInitialise, adMobSetListener,
// unitySetListener, adMobPreload, adMobIsAvailable, adMobShow, unityIsReady, unityShow; placements
// as texts), and every outcome comes back as a native the host calls, which the glue runs on the
// game's thread and hands to the functions below. A method the host class lacks is skipped: a
// network without it is never available.
#pragma once

#include <jni.h>

#include <memory>
#include <string>

#include "services/ad_plugin.h"

namespace java_ad_plugin {

// Looks the methods up in the host class once, at load.
void resolveMethods(JNIEnv* env);
std::unique_ptr<AdPlugin> make();

// The host's callbacks, on the game's thread: to the listener the game set, if any.
void adMobReward(const std::string& placement);
void adMobWillDismiss(const std::string& placement);
void adMobDidDismiss(const std::string& placement);
void unityReady(const std::string& placement);
// `state`: 0 completed, 1 skipped, 2 error; another number is logged and taken as an error.
void unityFinish(const std::string& placement, int state);

}  // namespace java_ad_plugin
