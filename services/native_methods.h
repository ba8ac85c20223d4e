// The native methods the host activity calls. Those that change the game run on the game's thread:
// the Android library posts a call from any other thread to run before the next frame
// (hosts/android/game_calls.h); initScaleVal only reads build settings and answers on the calling
// thread. The headless host calls them from scenarios. hosts/android exports them through JNI under the
// names formed from the host class path.
#pragma once

#include <string>

namespace native_methods {

// A host-shown rewarded video earned its reward: sound back, reward marked earned.
void rewardAdSuccessCallback();
// A host-shown rewarded video failed or was closed early: the next network of the order is tried.
void rewardAdFailedCallback();
// Before and after the host plays anything with sound.
void volumeOff();
void volumeOn();
// A share sheet has closed; nothing more to do.
void saveShareCallback();
// The AppLovin SDK key and the StartApp application id (build settings), never logged.
std::string initScaleVal();
std::string initStartApp();

}  // namespace native_methods
