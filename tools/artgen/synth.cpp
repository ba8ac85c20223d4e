/*
 * Renders sounds by adding layers into a float buffer and turns the result into WAV bytes. Tones,
 * bells and noise bursts add to what the buffer already holds, so layers overlap freely and may
 * sum past 1; a bell is itself several tones. An echo works on what has been mixed so far, and
 * finish then scales the whole to a chosen peak. Encoding comes last and clips whatever still lies
 * beyond -1 to 1.
 */
#include "tools/artgen/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace artgen {

namespace {
constexpr double kTwoPi = 2 * std::numbers::pi;

// One period of the wave at phase 0-1. Square and saw are built from a few harmonics so they stay
// warm and free of aliasing.
double waveValue(Wave wave, double phase) {
    switch (wave) {
        case Wave::Sine:
            return std::sin(kTwoPi * phase);
        case Wave::Triangle:
            // Starts at its peak, unlike the other waves: phase 0 gives 1, 0.25 gives 0 and 0.5
            // gives -1. The attack ramp keeps that start from clicking.
            return 1 - 4 * std::fabs(phase - std::floor(phase + 0.5));
        case Wave::Square: {
            double sum = 0;
            // Odd harmonics up to the ninth, so at 44.1 kHz the fundamental must stay below 22050
            // / 9 = 2450 Hz for the top one not to fold back.
            for (int h = 1; h <= 9; h += 2) sum += std::sin(kTwoPi * phase * h) / h;
            return sum * 1.1;
        }
        case Wave::Saw: {
            double sum = 0;
            for (int h = 1; h <= 8; ++h) sum += std::sin(kTwoPi * phase * h) / h;
            return sum * 0.6;
        }
    }
    return 0;
}
}  // namespace

Sound::Sound(int sampleRate, double seconds)
    : rate(sampleRate), samples(static_cast<std::size_t>(std::lround(seconds * sampleRate)), 0.0f) {}

void addTone(Sound& sound, const Tone& tone) {
    const std::size_t size = sound.samples.size();
    if (size == 0) return;
    const double total = tone.length + tone.release;
    const auto count = static_cast<std::size_t>(total * sound.rate);
    // Signed, because a tone may start before 0; its early samples are then skipped below.
    const auto first = static_cast<long long>(tone.start * sound.rate);
    const double endFrequency = tone.endFrequency > 0 ? tone.endFrequency : tone.frequency;
    double phase = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / sound.rate;
        const double along = std::min(1.0, t / std::max(tone.length, 1e-6));
        // Equal ratios in equal times, so the glide sounds even. Without an end frequency the
        // ratio is 1 and the pitch stays put; after the length it rests at the end pitch.
        double frequency = tone.frequency * std::pow(endFrequency / tone.frequency, along);
        if (tone.vibrato > 0) frequency *= std::pow(2.0, tone.vibrato * std::sin(kTwoPi * 5.5 * t) / 12);
        // The phase is summed step by step because the frequency changes; frequency * t would jump
        // in pitch during a glide or vibrato.
        phase += frequency / sound.rate;
        phase -= std::floor(phase);
        double level = tone.attack > 0 ? std::min(1.0, t / tone.attack) : 1.0;
        if (tone.decay > 0) level *= std::exp(-t / tone.decay);
        // Multiplies what the decay has left, so the level has no step where the release begins.
        if (t > tone.length) level *= std::max(0.0, 1 - (t - tone.length) / std::max(tone.release, 1e-6));
        long long index = first + static_cast<long long>(i);
        if (tone.wrap) index %= static_cast<long long>(size);
        if (index < 0 || index >= static_cast<long long>(size)) continue;
        sound.samples[static_cast<std::size_t>(index)] +=
            static_cast<float>(tone.amplitude * level * waveValue(tone.wave, phase));
    }
}

void addBell(Sound& sound, double start, double frequency, double amplitude, double decay, bool wrap) {
    const struct {
        double ratio, gain, decayScale;
    } partials[] = {{1.0, 1.0, 1.0}, {2.0, 0.45, 0.6}, {2.76, 0.25, 0.4}, {5.4, 0.12, 0.25}};
    for (const auto& partial : partials) {
        Tone tone;
        tone.start = start;
        // Five decay times bring a partial down to e^-5, under 1 %. Higher partials are quieter
        // and die sooner: with a decay of 0.12 the lowest lasts 0.6 s and the highest 0.15 s,
        // before the release.
        tone.length = decay * 5 * partial.decayScale;
        tone.frequency = frequency * partial.ratio;
        tone.amplitude = amplitude * partial.gain;
        tone.attack = 0.002;
        tone.decay = decay * partial.decayScale;
        tone.release = 0.02;
        tone.wrap = wrap;
        addTone(sound, tone);
    }
}

// A state of zero would stay zero for ever, which is why the constructor replaces a zero seed with
// 1.
float Noise::next() {
    // xorshift32: small, fast, identical on every platform.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ / 2147483648.0 - 1.0);
}

void addNoiseBurst(Sound& sound, Noise& noise, double start, double length, double centre, double q,
                   double amplitude, double decay) {
    // A two-pole resonant band-pass (state-variable filter).
    const double f = 2 * std::sin(std::numbers::pi * std::min(centre, sound.rate * 0.45) / sound.rate);
    const double damping = 1 / std::max(q, 0.5);
    double low = 0, band = 0;
    // A negative start is moved to 0, where addTone would drop the early part instead.
    const auto first = static_cast<std::size_t>(std::max(0.0, start) * sound.rate);
    const auto count = static_cast<std::size_t>(length * sound.rate);
    for (std::size_t i = 0; i < count && first + i < sound.samples.size(); ++i) {
        const double t = static_cast<double>(i) / sound.rate;
        const double input = noise.next();
        const double high = input - low - damping * band;
        band += f * high;
        low += f * band;
        // The decay must be above zero here, since zero would divide 0 by 0 on the first sample;
        // in addTone zero means no decay. The 1 ms ramp softens the onset.
        const double level = std::exp(-t / decay) * std::min(1.0, t / 0.001);
        sound.samples[first + i] += static_cast<float>(amplitude * level * band);
    }
}

void finish(Sound& sound, double peak, double fade) {
    float highest = 0;
    for (const float s : sound.samples) highest = std::max(highest, std::fabs(s));
    // A loudest sample of 1.6 and a peak of 0.8 give a gain of 0.5. Silence keeps a gain of 1,
    // which avoids dividing by zero.
    const double gain = highest > 0 ? peak / highest : 1.0;
    const auto fadeCount = static_cast<std::size_t>(fade * sound.rate);
    const std::size_t size = sound.samples.size();
    for (std::size_t i = 0; i < size; ++i) {
        double value = sound.samples[i] * gain;
        // Adding on the left avoids an unsigned size - fadeCount, which would wrap round when the
        // fade is longer than the sound.
        if (fadeCount > 0 && i + fadeCount > size)
            value *= static_cast<double>(size - i) / static_cast<double>(fadeCount);
        sound.samples[i] = static_cast<float>(value);
    }
}

void addEcho(Sound& sound, double delay, double feedback, double mix, bool wrap) {
    const auto lag = static_cast<std::size_t>(delay * sound.rate);
    const std::size_t size = sound.samples.size();
    // A lag below the size keeps i + size - lag from going under zero, and a lag of zero would
    // make a sample echo itself.
    if (lag == 0 || lag >= size) return;
    std::vector<float> wet(size, 0.0f);
    // Two passes round a loop let the echo of the end reach the start.
    const int passes = wrap ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        for (std::size_t i = 0; i < size; ++i) {
            if (!wrap && i < lag) continue;
            const std::size_t from = (i + size - lag) % size;
            // Going upwards means wet[from] is already computed when lag samples have passed, so
            // each repeat feeds the next.
            wet[i] = static_cast<float>((sound.samples[from] + wet[from]) * feedback);
        }
    }
    for (std::size_t i = 0; i < size; ++i) sound.samples[i] += static_cast<float>(wet[i] * mix);
}

double noteFrequency(int midiNote) {
    return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0);
}

std::string encodeWav(const Sound& sound) {
    std::string bytes;
    const auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    const auto put16 = [&](std::uint16_t v) {
        bytes.push_back(static_cast<char>(v & 0xff));
        bytes.push_back(static_cast<char>(v >> 8));
    };
    const auto dataSize = static_cast<std::uint32_t>(sound.samples.size() * 2);
    bytes += "RIFF";
    // The size counts what follows this field: 4 bytes for WAVE, 24 for the format chunk and 8 for
    // the data header, then the samples.
    put32(36 + dataSize);
    bytes += "WAVEfmt ";
    put32(16);
    put16(1);  // PCM
    put16(1);  // mono
    put32(static_cast<std::uint32_t>(sound.rate));
    put32(static_cast<std::uint32_t>(sound.rate * 2));
    put16(2);   // block align
    put16(16);  // bits per sample
    bytes += "data";
    put32(dataSize);
    for (const float sample : sound.samples) {
        const double clamped = std::clamp(static_cast<double>(sample), -1.0, 1.0);
        // Full scale is 32767 both ways, so 1.2 is clipped to 32767 and -1 becomes -32767. The
        // cast through int16 keeps the two's complement bits of negative samples.
        put16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(clamped * 32767))));
    }
    return bytes;
}

}  // namespace artgen
