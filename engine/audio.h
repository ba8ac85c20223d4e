// Sound effects (one-shot) and background music. Volumes are 0-1. Files are found through the asset
// locator (another format under the same stem is fine); a missing file logs one line and stays silent.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace engine {

class AudioPlayer {
public:
    virtual ~AudioPlayer() = default;
    virtual void playEffect(const std::string& name) = 0;
    virtual void stopAllEffects() = 0;
    virtual void playMusic(const std::string& name, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void setMusicVolume(float volume) = 0;
    virtual void setEffectVolume(float volume) = 0;
    virtual float musicVolume() const = 0;
    virtual float effectVolume() const = 0;
};

// Plays nothing; remembers what was asked, for tests and dumps.
class RecordingAudioPlayer : public AudioPlayer {
public:
    void playEffect(const std::string& name) override { played_.push_back(name); }
    void stopAllEffects() override { ++stopAllCount_; }
    void playMusic(const std::string& name, bool loop) override {
        music_ = name;
        musicLooping_ = loop;
    }
    void stopMusic() override { music_.clear(); }
    void setMusicVolume(float v) override { musicVolume_ = v; }
    void setEffectVolume(float v) override { effectVolume_ = v; }
    float musicVolume() const override { return musicVolume_; }
    float effectVolume() const override { return effectVolume_; }

    // Effects played since the last call, oldest first.
    std::vector<std::string> takePlayed() { return std::exchange(played_, {}); }
    const std::vector<std::string>& played() const { return played_; }
    const std::string& music() const { return music_; }
    bool musicLooping() const { return musicLooping_; }
    int stopAllCount() const { return stopAllCount_; }

private:
    std::vector<std::string> played_;
    std::string music_;
    bool musicLooping_ = false;
    float musicVolume_ = 1, effectVolume_ = 1;
    int stopAllCount_ = 0;
};

}  // namespace engine
