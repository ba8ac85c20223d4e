// The volumes the music and sound switches give. The switches never stop playback: off is a volume.
// Music that is on plays at one loudness however it came back on (launch, a switch, a video's end).
#pragma once

namespace sound_volume {

inline constexpr float kMusicOn = 0.6f;
inline constexpr float kMusicOff = 0.0f;
inline constexpr float kEffectsOn = 0.5f;
inline constexpr float kEffectsOff = 0.001f;

}  // namespace sound_volume
