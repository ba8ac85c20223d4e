/*
 * Plays effects and music through SDL_mixer, loading each sound on first use and keeping it in a
 * map by name until the player is destroyed. open() starts SDL's audio, the decoders and the
 * device in that order, and the destructor undoes them in reverse. Failed loads are kept as null
 * entries, which the play methods skip.
 */
#include "hosts/desktop/sdl_audio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/log.h"

namespace {

constexpr int kFrequency = 44100;
constexpr int kChunkBytes = 1024;
// Enough for the dice, the cup and a combination sound to overlap.
constexpr int kChannels = 16;

int mixerVolume(float volume) {
    // Out-of-range volumes are clamped and the result is rounded: 0.5 gives 64, and 1.5 gives 128.
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<SdlAudioPlayer> SdlAudioPlayer::open(const std::string& assetRoot) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::log("audio: no sound device (%s); playing silently", SDL_GetError());
        return nullptr;
    }
    const int formats = MIX_INIT_OGG | MIX_INIT_MP3;
    // Mix_Init returns the formats it has, so both bits must be present. A missing one is only
    // logged, because files of the other format can still play.
    if ((Mix_Init(formats) & formats) != formats)
        engine::log("audio: some formats are missing (%s)", Mix_GetError());
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, kChunkBytes) != 0) {
        engine::log("audio: cannot open the sound device (%s); playing silently", Mix_GetError());
        // No player exists yet whose destructor would clean up, so the steps already done are
        // undone here.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    // The constructor is private, which rules out std::make_unique.
    return std::unique_ptr<SdlAudioPlayer>(new SdlAudioPlayer(assetRoot));
}

SdlAudioPlayer::SdlAudioPlayer(const std::string& assetRoot) : root_(assetRoot), assets_(assetRoot) {}

SdlAudioPlayer::~SdlAudioPlayer() {
    // Playback stops before the sounds are freed, and they are freed before the device closes, as
    // the mixer may still be reading them.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [name, chunk] : effects_) Mix_FreeChunk(chunk);
    for (auto& [name, track] : tracks_) Mix_FreeMusic(track);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::optional<std::string> SdlAudioPlayer::pathOf(const std::optional<std::string>& asset) const {
    if (!asset) return std::nullopt;
    return root_.empty() ? *asset : root_ + "/" + *asset;
}

Mix_Chunk* SdlAudioPlayer::effect(const std::string& name) {
    // A null entry counts as found, so a missing sound is neither searched for nor logged again.
    if (auto found = effects_.find(name); found != effects_.end()) return found->second;
    Mix_Chunk* chunk = nullptr;
    if (auto path = pathOf(assets_.findSound(name))) {
        chunk = Mix_LoadWAV(path->c_str());
        if (!chunk)
            engine::log("audio: cannot read '%s' (%s); it stays silent", path->c_str(), Mix_GetError());
    } else {
        engine::log("audio: missing sound '%s'; it stays silent", name.c_str());
    }
    // Stored even when null, to remember the failure.
    effects_.emplace(name, chunk);
    return chunk;
}

Mix_Music* SdlAudioPlayer::music(const std::string& name) {
    if (auto found = tracks_.find(name); found != tracks_.end()) return found->second;
    Mix_Music* track = nullptr;
    if (auto path = pathOf(assets_.findSound(name))) {
        track = Mix_LoadMUS(path->c_str());
        if (!track)
            engine::log("audio: cannot read '%s' (%s); it stays silent", path->c_str(), Mix_GetError());
    } else {
        engine::log("audio: missing music '%s'; it stays silent", name.c_str());
    }
    // As with effects, a failed load is remembered as null.
    tracks_.emplace(name, track);
    return track;
}

void SdlAudioPlayer::playEffect(const std::string& name) {
    Mix_Chunk* chunk = effect(name);
    if (!chunk) return;
    // With every channel busy the sound is skipped, like a phone's full sound pool.
    Mix_PlayChannel(-1, chunk, 0);
}

void SdlAudioPlayer::stopAllEffects() {
    Mix_HaltChannel(-1);
}

void SdlAudioPlayer::playMusic(const std::string& name, bool loop) {
    Mix_Music* track = music(name);
    if (!track) return;
    Mix_PlayMusic(track, loop ? -1 : 1);  // replaces whatever played
    Mix_VolumeMusic(mixerVolume(musicVolume_));
}

void SdlAudioPlayer::stopMusic() {
    Mix_HaltMusic();
}

void SdlAudioPlayer::setMusicVolume(float volume) {
    // The clamped value is what musicVolume() reports, so setting 1.5 reads back as 1.
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    Mix_VolumeMusic(mixerVolume(musicVolume_));
}

void SdlAudioPlayer::setEffectVolume(float volume) {
    effectVolume_ = std::clamp(volume, 0.0f, 1.0f);
    Mix_Volume(-1, mixerVolume(effectVolume_));  // effects already sounding follow too
}
