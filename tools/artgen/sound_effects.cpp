// The effects: short (0.05-1.5 s), distinct, 44.1 kHz. Every random choice comes from a fixed seed,
// so the pack is the same on every build. The game names them .mp3; the writer stores them under
// the same stem in the pack's sound format, which the engine finds in its place.
#include <cmath>
#include <string>

#include "tools/artgen/generators.h"
#include "tools/artgen/synth.h"

namespace artgen {

namespace {

constexpr int kRate = 44100;

// Takes a finished mix: finish measures the loudest sample, so a layer added after this call would
// miss the scaling. The amplitudes given to tones and bursts therefore set only the balance inside
// one sound, while the peak passed here sets its final level. The sound is changed in place, and
// finish's default 10 ms fade closes it.
void write(AssetWriter& out, const std::string& gameName, Sound& sound, double peak) {
    finish(sound, peak);
    out.sound(gameName, sound);
}

// The tone lasts four decay times, by which its level is down to e^-4, about 2 %, so the 0.03 s
// release can end it without a click. A decay of 0.16 gives 0.64 s plus the release; what runs
// past the end of the sound is dropped by addTone.
Tone pluck(double start, int note, double amplitude, double decay, Wave wave = Wave::Triangle) {
    Tone tone;
    tone.start = start;
    tone.frequency = noteFrequency(note);
    tone.length = decay * 4;
    tone.amplitude = amplitude;
    tone.wave = wave;
    tone.attack = 0.004;
    tone.decay = decay;
    tone.release = 0.03;
    return tone;
}

// Buttons: a crisp click and a softer wooden tap.
void writeClicks(AssetWriter& out) {
    {
        Sound sound(kRate, 0.09);
        Noise noise(11);
        addNoiseBurst(sound, noise, 0, 0.02, 4000, 2, 0.6, 0.004);
        // Fields not named in such a list keep Tone's defaults, here a sine wave without vibrato,
        // and the named ones must stand in the order Tone declares them.
        addTone(sound, {.start = 0,
                        .length = 0.05,
                        .frequency = 1650,
                        .endFrequency = 1200,
                        .amplitude = 0.5,
                        .attack = 0.001,
                        .decay = 0.012,
                        .release = 0.02});
        write(out, "Button_Click.mp3", sound, 0.8);
    }
    {
        Sound sound(kRate, 0.14);
        addTone(sound, {.start = 0,
                        .length = 0.1,
                        .frequency = 820,
                        .amplitude = 0.6,
                        .attack = 0.001,
                        .decay = 0.03,
                        .release = 0.02});
        // 1930 Hz is about 2.35 times the 820 Hz tone and not a whole multiple, so the pair sounds
        // like a knock rather than one musical note. The shorter decay lets the lower tone ring on
        // alone.
        addTone(sound, {.start = 0,
                        .length = 0.06,
                        .frequency = 1930,
                        .amplitude = 0.25,
                        .attack = 0.001,
                        .decay = 0.012,
                        .release = 0.02});
        Noise noise(12);
        addNoiseBurst(sound, noise, 0, 0.01, 2500, 1.5, 0.3, 0.003);
        write(out, "tap button.mp3", sound, 0.75);
    }
    {
        // The wheel's tick as it passes a peg.
        Sound sound(kRate, 0.06);
        Noise noise(13);
        addNoiseBurst(sound, noise, 0, 0.03, 2800, 6, 0.8, 0.006);
        addTone(sound, {.start = 0,
                        .length = 0.03,
                        .frequency = 1400,
                        .amplitude = 0.3,
                        .attack = 0.0005,
                        .decay = 0.008,
                        .release = 0.01});
        write(out, "bottlesound.mp3", sound, 0.7);
    }
}

// A throw of dice: many small clicks of dice against each other and the cup, in shakes.
void addRattle(Sound& sound, Noise& noise, double start, double length, int shakes, int clicksPerShake) {
    for (int s = 0; s < shakes; ++s) {
        // The shakes split the length evenly: 0.85 s in 4 shakes starts them at 0, 0.2125, 0.425
        // and 0.6375 s.
        const double shakeStart = start + length * s / shakes;
        for (int c = 0; c < clicksPerShake; ++c) {
            // The random value is mapped from -1..1 to 0..1, which puts a click between 10 % and
            // 90 % of its shake, so 0.021 to 0.191 s in the first of four over 0.85 s. Clicks may
            // fall on each other; their samples then add up.
            const double at = shakeStart + (length / shakes) * (0.1 + 0.8 * (noise.next() * 0.5 + 0.5));
            // Time, centre and amplitude are drawn from the same source that then fills the burst,
            // so the order of the draws matters. One more click or a longer burst shifts the later
            // draws and changes the rest of the rattle.
            const double centre = 2200 + 1800 * (noise.next() * 0.5 + 0.5);
            addNoiseBurst(sound, noise, at, 0.02, centre, 8, 0.5 + 0.3 * noise.next(), 0.004);
        }
        addNoiseBurst(sound, noise, shakeStart, 0.08, 400, 1, 0.25, 0.03);  // the cup's body
    }
}

void writeDice(AssetWriter& out) {
    {
        Sound sound(kRate, 0.9);
        Noise noise(21);
        addRattle(sound, noise, 0, 0.85, 4, 9);
        write(out, "Roall_1.mp3", sound, 0.8);
    }
    {
        Sound sound(kRate, 0.5);
        Noise noise(22);
        addRattle(sound, noise, 0, 0.46, 2, 5);
        write(out, "Roall_3.mp3", sound, 0.75);
    }
    {
        // One die landing on the felt, with a small bounce.
        Sound sound(kRate, 0.18);
        Noise noise(23);
        addNoiseBurst(sound, noise, 0, 0.04, 3000, 4, 0.7, 0.008);
        addTone(sound, {.start = 0,
                        .length = 0.06,
                        .frequency = 190,
                        .endFrequency = 140,
                        .amplitude = 0.5,
                        .attack = 0.001,
                        .decay = 0.025,
                        .release = 0.02});
        // The bounce comes 70 ms after the impact at half its amplitude and slightly higher,
        // without the low thud.
        addNoiseBurst(sound, noise, 0.07, 0.03, 3400, 4, 0.35, 0.006);
        write(out, "Roall_2.mp3", sound, 0.4);
    }
    {
        // Keeping a die: a rising pop; putting it back: a falling one.
        Sound up(kRate, 0.15);
        // The glide moves by equal ratios, so halfway through the length the pitch is sqrt(420 *
        // 900), about 615 Hz, and not the mean of 660.
        addTone(up, {.start = 0,
                     .length = 0.08,
                     .frequency = 420,
                     .endFrequency = 900,
                     .amplitude = 0.6,
                     .attack = 0.002,
                     .decay = 0.04,
                     .release = 0.04});
        write(out, "dice_dock_up.mp3", up, 0.7);
        Sound down(kRate, 0.15);
        addTone(down, {.start = 0,
                       .length = 0.08,
                       .frequency = 760,
                       .endFrequency = 320,
                       .amplitude = 0.6,
                       .attack = 0.002,
                       .decay = 0.04,
                       .release = 0.04});
        write(out, "dice_dock_down.mp3", down, 0.7);
    }
}

// Scoring: a ding for a single, then brighter chimes the bigger the combination.
void writeScoring(AssetWriter& out) {
    {
        Sound sound(kRate, 0.4);
        addBell(sound, 0, noteFrequency(88), 0.6, 0.12);  // E6
        write(out, "power.mp3", sound, 0.7);
    }
    {
        Sound sound(kRate, 0.75);  // three pairs: three chimes in pairs of notes
        const int notes[] = {76, 79, 83};
        for (int i = 0; i < 3; ++i) {
            addBell(sound, i * 0.12, noteFrequency(notes[i]), 0.5, 0.14);
            // The octave above enters 30 ms late and quieter. The last main chime starts at 0.24 s
            // and has faded to about 3 % when the 0.75 s buffer ends, so the closing fade covers
            // the cut.
            addBell(sound, i * 0.12 + 0.03, noteFrequency(notes[i] + 12), 0.2, 0.1);
        }
        write(out, "final_threepair.mp3", sound, 0.75);
    }
    const struct {
        const char* name;
        // Unused places are zero, which is a real note number of about 8 Hz and not an end mark,
        // so loops must stop at count.
        int notes[6];
        int count;
        double seconds;
    } arpeggios[] = {
        {"final_threesame_x2.mp3", {72, 76, 79}, 3, 0.7},              // three of a kind
        {"final_threesame_x3.mp3", {72, 76, 79, 84}, 4, 0.9},          // four
        {"final_threesame_x4.mp3", {72, 76, 79, 84, 88, 91}, 6, 1.2},  // five or six
    };
    for (const auto& arpeggio : arpeggios) {
        Sound sound(kRate, arpeggio.seconds);
        for (int i = 0; i < arpeggio.count; ++i) {
            // Notes start 0.09 s apart but last 0.64 s, so they pile up into a chord. The bell
            // below doubles each one an octave higher.
            addTone(sound, pluck(i * 0.09, arpeggio.notes[i], 0.45, 0.16));
            addBell(sound, i * 0.09, noteFrequency(arpeggio.notes[i] + 12), 0.18, 0.1);
        }
        // Only the six-note entry gets this tail. It cycles through notes 96, 99 and 102 from 0.55
        // s, just after the last pluck at 0.45 s; a new entry with six notes would get it too.
        if (arpeggio.count == 6) {
            for (int i = 0; i < 8; ++i)
                addBell(sound, 0.55 + i * 0.06, noteFrequency(96 + (i % 3) * 3), 0.1, 0.08);
        }
        write(out, arpeggio.name, sound, 0.8);
    }
    {
        // The straight: a quick run up the scale.
        Sound sound(kRate, 1.1);
        const int scale[] = {72, 74, 76, 77, 79, 81, 83, 84};
        // The top note starts at 0.525 s with three times the decay of the others, so the run
        // comes to rest on it. The bell follows at 0.6 s, where a ninth step would fall, one
        // octave above that note.
        for (int i = 0; i < 8; ++i) addTone(sound, pluck(i * 0.075, scale[i], 0.45, i == 7 ? 0.3 : 0.1));
        addBell(sound, 0.6, noteFrequency(96), 0.25, 0.2);
        write(out, "final_threesame.mp3", sound, 0.8);
    }
}

void writeRoundEvents(AssetWriter& out) {
    {
        // Free roll: a rising whoosh and a sparkle.
        Sound sound(kRate, 1.0);
        Noise noise(31);
        // Bursts of 0.12 s start every 0.05 s and so overlap into one sweep, with the centre
        // rising from 600 to 4200 Hz and the amplitude from 0.12 to 0.3. The first bell enters
        // with the last burst, at 0.45 s.
        for (int i = 0; i < 10; ++i)
            addNoiseBurst(sound, noise, i * 0.05, 0.12, 600 + i * 400, 3, 0.12 + i * 0.02, 0.08);
        for (int i = 0; i < 5; ++i) addBell(sound, 0.45 + i * 0.07, noteFrequency(84 + i * 2), 0.3, 0.12);
        write(out, "free_roll.mp3", sound, 0.8);
    }
    {
        // Farkle: a sad trombone, four notes down, the last one wobbling.
        Sound sound(kRate, 1.45);
        const int notes[] = {55, 54, 53, 52};
        for (int i = 0; i < 4; ++i) {
            Tone tone;
            tone.start = i * 0.28;
            tone.frequency = noteFrequency(notes[i]);
            // The first three notes take 0.22 + 0.05 s of their 0.28 s step, which leaves a tiny
            // gap between them. The last holds from 0.84 to 1.44 s, so in this 1.45 s buffer the
            // 10 ms fade in finish brings it to silence.
            tone.length = i == 3 ? 0.6 : 0.22;
            tone.amplitude = 0.5;
            tone.wave = Wave::Saw;
            tone.attack = 0.03;
            tone.release = i == 3 ? 0.25 : 0.05;
            tone.vibrato = i == 3 ? 0.35 : 0;
            addTone(sound, tone);
        }
        write(out, "farkle.mp3", sound, 0.6);
    }
    {
        // Banking: a cash-register ka-ching.
        Sound sound(kRate, 0.8);
        Noise noise(32);
        addNoiseBurst(sound, noise, 0, 0.08, 5000, 3, 0.5, 0.02);
        addTone(sound, {.start = 0,
                        .length = 0.05,
                        .frequency = 300,
                        .amplitude = 0.4,
                        .attack = 0.001,
                        .decay = 0.02,
                        .release = 0.02});
        // The bells wait until the 0.05 s thump has ended, then enter 30 ms apart and a major
        // third (four semitones) apart.
        addBell(sound, 0.07, noteFrequency(96), 0.5, 0.18);
        addBell(sound, 0.1, noteFrequency(100), 0.4, 0.2);
        write(out, "New_Round_Sound.mp3", sound, 0.8);
    }
}

void writeResults(AssetWriter& out) {
    {
        // The win: a short fanfare ending on a held chord.
        Sound sound(kRate, 1.5);
        const struct {
            double at;
            int note;
            double length;
        } notes[] = {{0, 67, 0.12},   {0.14, 67, 0.12}, {0.28, 72, 0.12}, {0.42, 76, 0.5},
                     {0.42, 72, 0.5}, {0.42, 67, 0.5},  {0.62, 79, 0.6},  {0.62, 84, 0.6}};
        // Notes with the same start time form chords. The three from 0.42 s hold until 0.92 s, so
        // the two added at 0.62 s complete a five-note C major chord. Only notes longer than 0.3 s
        // get vibrato, which would have no time to be heard on the short ones.
        for (const auto& n : notes) {
            Tone tone;
            tone.start = n.at;
            tone.frequency = noteFrequency(n.note);
            tone.length = n.length;
            tone.amplitude = 0.35;
            tone.wave = Wave::Saw;
            tone.attack = 0.015;
            tone.release = 0.3;
            tone.vibrato = n.length > 0.3 ? 0.08 : 0;
            addTone(sound, tone);
        }
        for (int i = 0; i < 6; ++i)
            addBell(sound, 0.62 + i * 0.08, noteFrequency(91 + (i % 2) * 5), 0.12, 0.12);
        // The echo repeats what is already in the buffer, so it has to follow the last layer and
        // precede the scaling in write. The first repeat comes back at 0.3 * 0.4 = 0.12 of the dry
        // level, the next at 0.036.
        addEcho(sound, 0.12, 0.3, 0.4, false);
        write(out, "wheel_win.mp3", sound, 0.85);
    }
    {
        // The loss: a slow, sad descent in a minor key.
        Sound sound(kRate, 1.5);
        const int notes[] = {67, 63, 60, 59};
        for (int i = 0; i < 4; ++i) {
            Tone tone;
            tone.start = i * 0.3;
            tone.frequency = noteFrequency(notes[i]);
            // Early notes last 0.26 + 0.08 s in steps of 0.3 s, so each runs slightly into the
            // next. The last one ends at 0.9 + 0.5 + 0.1 = 1.5 s, exactly the length of the
            // buffer; lengthening it needs a longer sound.
            tone.length = i == 3 ? 0.5 : 0.26;
            tone.amplitude = 0.45;
            tone.wave = Wave::Triangle;
            tone.attack = 0.03;
            tone.release = i == 3 ? 0.1 : 0.08;
            tone.vibrato = i == 3 ? 0.12 : 0;
            addTone(sound, tone);
            // A quiet sine an octave below gives the note body. It shares length and release with
            // the upper voice so that both stop together.
            addTone(sound, {.start = i * 0.3,
                            .length = tone.length,
                            .frequency = noteFrequency(notes[i] - 12),
                            .amplitude = 0.2,
                            .attack = 0.03,
                            .release = tone.release});
        }
        addEcho(sound, 0.18, 0.25, 0.3, false);
        write(out, "brimvale_loading.mp3", sound, 0.6);
    }
    {
        // The play button's burst: a shower of high twinkles.
        Sound sound(kRate, 0.8);
        Noise noise(41);
        for (int i = 0; i < 18; ++i) {
            // The jitter is 0 to 0.02 s, less than the 0.035 s step, so the twinkles keep their
            // order. The latest possible one starts at 0.615 s and ends at 0.755 s, inside the
            // buffer.
            const double at = i * 0.035 + 0.01 * (noise.next() + 1);
            const double frequency = 2600 + 2400 * (noise.next() * 0.5 + 0.5);
            addTone(sound, {.start = at,
                            .length = 0.1,
                            .frequency = frequency,
                            .amplitude = 0.25 * (1 - i / 24.0),
                            .attack = 0.002,
                            .decay = 0.04,
                            .release = 0.04});
        }
        write(out, "particle_sparkle.mp3", sound, 0.7);
    }
    {
        // A refused move: a low two-note buzz.
        Sound sound(kRate, 0.45);
        addTone(sound, {.start = 0,
                        .length = 0.14,
                        .frequency = 196,
                        .amplitude = 0.4,
                        .wave = Wave::Square,
                        .attack = 0.005,
                        .release = 0.03});
        // The first buzz ends at 0.17 s, so 30 ms of silence separate the two. With no decay set,
        // both hold their level until the release.
        addTone(sound, {.start = 0.2,
                        .length = 0.18,
                        .frequency = 156,
                        .amplitude = 0.4,
                        .wave = Wave::Square,
                        .attack = 0.005,
                        .release = 0.05});
        write(out, "error_1.mp3", sound, 0.5);
    }
}

}  // namespace

// Every sound has its own buffer and, where it needs one, its own seeded noise, so changing one
// leaves the others as they were. The order of these calls only decides the order in which the
// sounds reach the writer.
void generateSoundEffects(AssetWriter& out) {
    writeClicks(out);
    writeDice(out);
    writeScoring(out);
    writeRoundEvents(out);
    writeResults(out);
}

}  // namespace artgen
