// Ogg Vorbis encoding of the synthesised sounds (libvorbisenc): a tenth of the WAV's size, and a
// format both hosts play (SDL_mixer on the desktop, SoundPool / MediaPlayer on Android).
#pragma once

#include <string>

#include "tools/artgen/synth.h"

namespace artgen {

// One channel at the sound's rate, variable bit rate; quality -0.1 to 1. The same sound always
// gives the same bytes. Empty when the encoder refuses the settings.
std::string encodeOggVorbis(const Sound& sound, float quality);

}  // namespace artgen
