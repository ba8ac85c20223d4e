// Names of the keys in the key-value store. A key never written reads as false, 0 or "", and every
// write is followed at once by a flush.
#pragma once

namespace saved_key {

inline constexpr char isGameLaunchFirstTime[] = "isGameLaunchFirstTime";  // first-run defaults written
inline constexpr char isMusicOn[] = "isMusicOn";
inline constexpr char isSoundOn[] = "isSoundOn";
inline constexpr char Chips_Total[] = "Chips_Total";
inline constexpr char Power_Total[] = "Power_Total";
inline constexpr char avalableNoOfChanceToViewVideo[] = "avalableNoOfChanceToViewVideo";
inline constexpr char avalableNoOfChanceToViewVideoForSpin[] = "avalableNoOfChanceToViewVideoForSpin";
inline constexpr char isSpinEnable[] = "isSpinEnable";
// Timer records: decimal texts of 64-bit millisecond counts.
inline constexpr char nextRewardAdSeconds[] = "nextRewardAdSeconds";
inline constexpr char nextRewardAdTime[] = "nextRewardAdTime";
inline constexpr char nextSpinSeconds[] = "nextSpinSeconds";
inline constexpr char nextSpinTime[] = "nextSpinTime";
inline constexpr char Fist_time_User[] = "Fist_time_User";  // the table's scoring board was shown once

}  // namespace saved_key
