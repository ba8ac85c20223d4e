// A small additive synthesiser for the effects and the music: tones with envelopes, filtered
// noise, a deterministic noise source, and 16-bit PCM mono WAV encoding.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace artgen {

enum class Wave { Sine, Triangle, Square, Saw };

struct Sound {
    int rate = 44100;            // samples per second
    std::vector<float> samples;  // mono, nominally -1..1

    Sound(int sampleRate, double seconds);
    double seconds() const { return static_cast<double>(samples.size()) / rate; }
};

struct Tone {
    double start = 0;         // seconds
    double length = 0.2;      // seconds until the release begins
    double frequency = 440;   // Hz at the start
    double endFrequency = 0;  // Hz at the end of the length; 0 keeps the start frequency
    double amplitude = 0.5;
    Wave wave = Wave::Sine;
    double attack = 0.005;  // seconds
    double decay = 0;       // exponential decay time constant in seconds; 0 holds the level
    double release = 0.05;  // seconds of fade after the length
    double vibrato = 0;     // depth in semitones (5.5 Hz)
    bool wrap = false;      // samples past the end wrap to the start (seamless loops)
};

// Adds the tone (with a soft band limit on square and saw waves).
void addTone(Sound& sound, const Tone& tone);
// Adds a bell: a sine with inharmonic partials, decaying over `decay` seconds.
void addBell(Sound& sound, double start, double frequency, double amplitude, double decay, bool wrap = false);

// Deterministic white noise source.
class Noise {
  public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1) {}
    float next();  // -1..1

  private:
    std::uint32_t state_;
};

// Adds a burst of noise band-passed around `centre` Hz (resonance q), decaying over `decay` s.
void addNoiseBurst(Sound& sound, Noise& noise, double start, double length, double centre, double q,
                   double amplitude, double decay);

// Scales the sound so its peak is `peak`, and fades the last `fade` seconds to silence.
void finish(Sound& sound, double peak, double fade = 0.01);
// A feedback echo (delay in seconds, feedback 0-1, mix 0-1); with wrap the echo runs round the loop.
void addEcho(Sound& sound, double delay, double feedback, double mix, bool wrap);

// Frequency of a note: 69 = A4 = 440 Hz, 60 = middle C.
double noteFrequency(int midiNote);

// The sound as a RIFF WAV file, 16-bit PCM, one channel.
std::string encodeWav(const Sound& sound);

}  // namespace artgen
