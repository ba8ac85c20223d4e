// The sound player of libfarkle.so: the game's effects and music played by the host (SoundPool and
// MediaPlayer in the Java host). It finds each sound in the asset pack first (the pack may keep
// "farkle.mp3" as "farkle.ogg") and hands the host the name the sound is stored under, with the
// volume it is to play at; a missing sound logs one line and the host hears nothing of it. It keeps
// the volumes and the music asked for, so the game, the dumps and the tests read what the game set.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_set>

#include "engine/assets.h"
#include "engine/audio.h"

// What the host does with sound. Volumes are 0-1; `asset` is a name of the asset pack.
class HostSound {
public:
    virtual ~HostSound() = default;
    virtual void playEffect(const std::string& asset, float volume) = 0;
    virtual void stopAllEffects() = 0;
    // Replaces whatever music plays.
    virtual void playMusic(const std::string& asset, bool loop, float volume) = 0;
    virtual void stopMusic() = 0;
    // The music that plays, or the next, at this volume.
    virtual void setMusicVolume(float volume) = 0;
};

class HostAudioPlayer : public engine::AudioPlayer {
public:
    HostAudioPlayer(engine::AssetLocator assets, std::unique_ptr<HostSound> sound);

    void playEffect(const std::string& name) override;
    void stopAllEffects() override;
    void playMusic(const std::string& name, bool loop) override;
    void stopMusic() override;
    void setMusicVolume(float volume) override;
    void setEffectVolume(float volume) override;
    float musicVolume() const override { return musicVolume_; }
    float effectVolume() const override { return effectVolume_; }

    // The music the game asked for ("" after stopMusic), as the game names it.
    const std::string& music() const { return music_; }
    bool musicLooping() const { return musicLooping_; }

private:
    // The stored name of a sound; nullopt, with a log line the first time, for a missing one.
    std::optional<std::string> stored(const std::string& name);

    engine::AssetLocator assets_;
    std::unique_ptr<HostSound> sound_;
    std::unordered_set<std::string> reportedMissing_;
    std::string music_;
    bool musicLooping_ = false;
    float musicVolume_ = 1, effectVolume_ = 1;
};
