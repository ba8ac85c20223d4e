// The sound player of libfarkle.so: silent (no audio backend is built for the device here), but it
// keeps the music and effect volumes and the music asked for, so the host and the tests can read
// what the game set.
#pragma once

#include <string>

#include "engine/audio.h"

class SilentAudioPlayer : public engine::AudioPlayer {
public:
    void playEffect(const std::string&) override {}
    void stopAllEffects() override {}
    void playMusic(const std::string& name, bool) override { music_ = name; }
    void stopMusic() override { music_.clear(); }
    void setMusicVolume(float volume) override { musicVolume_ = volume; }
    void setEffectVolume(float volume) override { effectVolume_ = volume; }
    float musicVolume() const override { return musicVolume_; }
    float effectVolume() const override { return effectVolume_; }
    const std::string& music() const { return music_; }

private:
    std::string music_;
    float musicVolume_ = 1, effectVolume_ = 1;
};
