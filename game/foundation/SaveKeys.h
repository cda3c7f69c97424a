// The names of the values the save file keeps. Spelled once here, so a typo fails to compile;
// the texts themselves are the save file's and must not change.
#pragma once

#include <string>

namespace SaveKeys {

inline constexpr const char* UnlockList = "Stage_Unlock_List";  // levels open to play: "1_1", ...
inline constexpr const char* ClearList = "Stage_Clear_List";    // levels cleared within bronze
inline constexpr const char* SoundVolume = "Option_SoundVolume";  // "1" on, "0" off
inline constexpr const char* Quality = "Option_Quality";          // "5" high
inline constexpr const char* ViewedOpening = "Is_ViewOpening";    // non-empty once seen
inline constexpr const char* UserCoin = "User_Coin";              // the purse: every run's coins, added up

// Per level, keyed by "<stage>_<level>".
inline std::string ClearTime(const std::string& level) { return "Stage_ClearTime_" + level; }  // best time
inline std::string GoldLeaf(const std::string& level) { return "Stage_GoldLeaf_" + level; }    // leaf found
inline std::string Coin(const std::string& level) { return "Stage_Coin_" + level; }            // best medal

}  // namespace SaveKeys
