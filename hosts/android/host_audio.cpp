/*
 * Turns the game's sound requests into host calls with the stored name and a volume held to 0-1,
 * and remembers what was asked for.
 */
#include "hosts/android/host_audio.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"

namespace {

// NaN would pass through std::clamp, so every non-finite volume becomes 0; 1.5 becomes 1.
float clampedVolume(float volume) { return std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f; }

}  // namespace

// The sound is used without a null check, so the caller must pass a real one.
HostAudioPlayer::HostAudioPlayer(engine::AssetLocator assets, std::unique_ptr<HostSound> sound)
    : assets_(std::move(assets)), sound_(std::move(sound)) {}

std::optional<std::string> HostAudioPlayer::stored(const std::string& name) {
    auto found = assets_.findSound(name);
    // The insert succeeds only for a name not yet in the set, which limits the log to one line per
    // name.
    if (!found && reportedMissing_.insert(name).second)
        engine::log("audio: missing sound '%s'; it stays silent", name.c_str());
    return found;
}

void HostAudioPlayer::playEffect(const std::string& name) {
    if (const auto asset = stored(name)) sound_->playEffect(*asset, effectVolume_);
}

void HostAudioPlayer::stopAllEffects() { sound_->stopAllEffects(); }

void HostAudioPlayer::playMusic(const std::string& name, bool loop) {
    // Recorded before the look-up, so music() reports the request even when the sound is missing.
    music_ = name;
    musicLooping_ = loop;
    if (const auto asset = stored(name)) sound_->playMusic(*asset, loop, musicVolume_);
}

void HostAudioPlayer::stopMusic() {
    music_.clear();
    musicLooping_ = false;
    sound_->stopMusic();
}

void HostAudioPlayer::setMusicVolume(float volume) {
    musicVolume_ = clampedVolume(volume);
    sound_->setMusicVolume(musicVolume_);
}

// Effects are short: the next one plays at the new volume.
void HostAudioPlayer::setEffectVolume(float volume) { effectVolume_ = clampedVolume(volume); }
