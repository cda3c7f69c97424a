// The keys of the transient memory (Remember) that carry a run from the menu into a level
// and back. Spelled once here, so a typo fails to compile.
#pragma once

namespace RunKeys {

inline constexpr const char* NowStage = "Now_Stage";  // the stage being played: "1"
inline constexpr const char* NowLevel = "Now_Level";  // the level of that stage: "1", "Boss"
inline constexpr const char* NextStage = "Next_Stage";  // the level a clear unlocks
inline constexpr const char* NextLevel = "Next_Level";
// The medal thresholds of the level being played, in whole seconds.
inline constexpr const char* ClearTimeGold = "Now_ClearTime_Gold";
inline constexpr const char* ClearTimeSilver = "Now_ClearTime_Silver";
inline constexpr const char* ClearTimeBronze = "Now_ClearTime_Bronze";
// Set by a first clear, read by the menu to play the medal and the unlock.
inline constexpr const char* ClearedLevel = "Now_ClearStage";
inline constexpr const char* UnlockedLevel = "Now_UnlockStage";
inline constexpr const char* PlayBgm = "Play_BGM";  // non-empty: the level plays the boss music

// What a retry keeps of the run that ended (RunMemory saves and restores them; Remember::RunKeys lists them for forgetting).
inline constexpr const char* CheckPoint = "CheckPoint";  // name of the last checkpoint passed
inline constexpr const char* CheckPointDirection = "CheckPoint_Direction";  // her run direction there
inline constexpr const char* CheckPointCoin = "CheckPoint_Coin";  // coins she carried to it
inline constexpr const char* PlayTime = "PlayTime";      // seconds played before the retry
inline constexpr const char* Deaths = "Play_Death";      // knock-downs in this run
inline constexpr const char* ScreenX = "Play_ScreenX";   // the camera as the triggers left it
inline constexpr const char* ScreenY = "Play_ScreenY";
inline constexpr const char* CameraFoV = "Play_CameraFoV";

}  // namespace RunKeys
