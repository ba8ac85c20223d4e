// The background music: a calm loop of 24 bars at 100 beats a minute (57.6 s) in C major, with a
// soft pad, a plucked bass, a quiet arpeggio and a simple melody. Every note wraps round the end of
// the loop, so the music repeats without a seam. 22.05 kHz keeps the file small.
#include <array>
#include <utility>

#include "tools/artgen/generators.h"
#include "tools/artgen/synth.h"

namespace artgen {

namespace {

constexpr int kRate = 22050;
constexpr double kBeat = 0.6;  // seconds
constexpr int kBars = 24;

struct Chord {
    int root;  // MIDI note of the root, octave 3
    bool minor;
};
constexpr Chord C{48, false}, Am{45, true}, F{41, false}, G{43, false}, Em{40, true};
// A (bars 1-8), B (9-16), A again ending on G to lead back to the start (17-24).
constexpr std::array<Chord, kBars> kProgression = {C, Am, F, G, C, Am, F, G, F, G, Em, Am,
                                                   F, G,  C, C, C, Am, F, G, F, G, C,  G};

struct Note {
    double beat;    // from the start of the loop
    int pitch;      // MIDI
    double length;  // beats
};

// The melody, bar by bar (beat = 4 x (bar - 1) + position in the bar).
constexpr Note kMelody[] = {
    {0, 76, 2},      {2, 79, 1},  {3, 76, 1},  {4, 72, 2},  {6, 76, 2},  {8, 77, 1.5}, {9.5, 76, 0.5},
    {10, 74, 2},     {12, 71, 2}, {14, 74, 2}, {16, 76, 2}, {18, 79, 1}, {19, 81, 1},  {20, 79, 2},
    {22, 76, 2},     {24, 77, 1}, {25, 76, 1}, {26, 74, 1}, {27, 72, 1}, {28, 74, 4},  {32, 81, 2},
    {34, 77, 2},     {36, 79, 2}, {38, 74, 2}, {40, 76, 2}, {42, 79, 2}, {44, 76, 3},  {47, 72, 1},
    {48, 72, 1},     {49, 74, 1}, {50, 77, 2}, {52, 79, 1}, {53, 77, 1}, {54, 74, 2},  {56, 76, 4},
    {60, 72, 2},     {64, 76, 2}, {66, 79, 1}, {67, 76, 1}, {68, 72, 2}, {70, 76, 2},  {72, 77, 1.5},
    {73.5, 76, 0.5}, {74, 74, 2}, {76, 71, 2}, {78, 74, 2}, {80, 77, 2}, {82, 81, 2},  {84, 79, 2},
    {86, 77, 1},     {87, 74, 1}, {88, 72, 4}, {92, 71, 2}, {94, 74, 2},
};

Tone loopTone(double start, int pitch, double length, double amplitude, Wave wave) {
    Tone tone;
    tone.start = start;
    tone.frequency = noteFrequency(pitch);
    tone.length = length;
    tone.amplitude = amplitude;
    tone.wave = wave;
    tone.wrap = true;
    return tone;
}

}  // namespace

void generateMusic(AssetWriter& out) {
    const double barSeconds = 4 * kBeat;
    Sound sound(kRate, kBars * barSeconds);
    for (int bar = 0; bar < kBars; ++bar) {
        const Chord chord = kProgression[static_cast<std::size_t>(bar)];
        const double start = bar * barSeconds;
        const int third = chord.root + (chord.minor ? 3 : 4);
        const int fifth = chord.root + 7;
        // Pad: the chord held through the bar, voiced around middle C, fading into the next bar.
        for (const int pitch : {chord.root + 12, third + 12, fifth + 12}) {
            const int voiced = pitch > 67 ? pitch - 12 : pitch;
            Tone pad = loopTone(start, voiced, barSeconds - 0.1, 0.06, Wave::Triangle);
            pad.attack = 0.4;
            pad.release = 0.7;
            addTone(sound, pad);
            Tone air = loopTone(start, voiced + 12, barSeconds - 0.1, 0.02, Wave::Sine);
            air.attack = 0.6;
            air.release = 0.7;
            addTone(sound, air);
        }
        // Bass: root on beat 1, fifth on beat 3.
        for (const auto& [beat, pitch] : {std::pair{0, chord.root - 12}, std::pair{2, fifth - 12}}) {
            Tone bass = loopTone(start + beat * kBeat, pitch, 1.2, 0.22, Wave::Sine);
            bass.attack = 0.01;
            bass.decay = 0.45;
            bass.release = 0.2;
            addTone(sound, bass);
        }
        // Arpeggio: chord tones on the beats, an octave up, quieter in the first section.
        const int arpeggio[] = {chord.root + 24, fifth + 12, third + 24, fifth + 12};
        const double level = bar < 8 ? 0.035 : 0.055;
        for (int beat = 0; beat < 4; ++beat) {
            Tone pluck = loopTone(start + beat * kBeat, arpeggio[beat], 0.5, level, Wave::Triangle);
            pluck.attack = 0.005;
            pluck.decay = 0.22;
            pluck.release = 0.1;
            addTone(sound, pluck);
        }
    }
    for (const Note& note : kMelody) {
        Tone lead = loopTone(note.beat * kBeat, note.pitch, note.length * kBeat - 0.05, 0.14, Wave::Sine);
        lead.attack = 0.03;
        lead.release = 0.25;
        lead.vibrato = 0.06;
        addTone(sound, lead);
        Tone body = loopTone(note.beat * kBeat, note.pitch, note.length * kBeat - 0.05, 0.04, Wave::Triangle);
        body.attack = 0.03;
        body.release = 0.25;
        addTone(sound, body);
    }
    addEcho(sound, 0.45, 0.3, 0.3, true);
    finish(sound, 0.55, 0);
    out.sound("bg_music.mp3", sound);
}

}  // namespace artgen
