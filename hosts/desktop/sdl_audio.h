// Effects and music through SDL_mixer. Sounds are found through the asset locator (the pack may keep
// "farkle.mp3" as "farkle.ogg"), decoded once and kept by name; a missing or unreadable file logs one
// line and that sound stays silent. Volumes 0-1 map onto SDL_mixer's 0-128: the effect volume applies
// to every channel, the music volume to the one music stream.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include <SDL_mixer.h>

#include "engine/assets.h"
#include "engine/audio.h"

class SdlAudioPlayer : public engine::AudioPlayer {
  public:
    // Opens the sound device at 44.1 kHz; null, after a log line, when there is none.
    static std::unique_ptr<SdlAudioPlayer> open(const std::string& assetRoot);
    ~SdlAudioPlayer() override;
    SdlAudioPlayer(const SdlAudioPlayer&) = delete;
    SdlAudioPlayer& operator=(const SdlAudioPlayer&) = delete;

    void playEffect(const std::string& name) override;
    void stopAllEffects() override;
    void playMusic(const std::string& name, bool loop) override;
    void stopMusic() override;
    void setMusicVolume(float volume) override;
    void setEffectVolume(float volume) override;
    float musicVolume() const override { return musicVolume_; }
    float effectVolume() const override { return effectVolume_; }

  private:
    explicit SdlAudioPlayer(const std::string& assetRoot);
    // The decoded effect, or null for a sound that is missing (logged the first time only).
    Mix_Chunk* effect(const std::string& name);
    Mix_Music* music(const std::string& name);
    // The file of an asset found in the folder (SDL_mixer streams music from a file).
    std::optional<std::string> pathOf(const std::optional<std::string>& asset) const;

    std::string root_;
    engine::AssetLocator assets_;
    std::unordered_map<std::string, Mix_Chunk*> effects_;  // null = missing
    std::unordered_map<std::string, Mix_Music*> tracks_;   // null = missing
    float musicVolume_ = 1, effectVolume_ = 1;
};
