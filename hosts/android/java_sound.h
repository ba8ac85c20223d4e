// The host's sound through static methods of the host class: playEffect(String, float),
// stopAllEffects(), playMusic(String, boolean, float), stopMusic() and setMusicVolume(float). A
// method the class lacks is skipped; an exception it throws is cleared and logged.
#pragma once

#include <jni.h>

#include <memory>

#include "hosts/android/host_audio.h"

namespace java_sound {

// Looks the methods up in the host class once, at load.
void resolveMethods(JNIEnv* env);
std::unique_ptr<HostSound> make();

}  // namespace java_sound
