/*
 * Each switch turns its number into a bool global, saves and flushes that, then picks the volume
 * from the same global, so that memory, store and loudness agree when the call returns.
 */
#include "common/sound_switches.h"

#include "common/globals.h"
#include "common/saved_keys.h"
#include "common/sound_volumes.h"
#include "engine/audio.h"
#include "engine/engine.h"

void SoundSwitches::setMusicStatus(float on) {
    isMusicOn = on != 0;
    engine::store().setBool(saved_key::isMusicOn, isMusicOn);
    engine::store().flush();
    engine::audio().setMusicVolume(isMusicOn ? sound_volume::kMusicOn : sound_volume::kMusicOff);
}

void SoundSwitches::setSoundStatus(float on) {
    isSoundOn = on != 0;
    engine::store().setBool(saved_key::isSoundOn, isSoundOn);
    engine::store().flush();
    engine::audio().setEffectVolume(isSoundOn ? sound_volume::kEffectsOn : sound_volume::kEffectsOff);
}
