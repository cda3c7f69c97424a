// Times as the game writes them: "{0:00}:{1:00}:{2:00}" (minutes, seconds, hundredths) for a
// clear time, "{0:00}:{1:00}" for a threshold of whole seconds.
#pragma once

#include <string>

namespace TimeText {

// What a time shows as when there is none to show (a level not yet cleared).
inline constexpr const char* kNoTime = "??:??:??";
// Seconds from which a time is taken as no time at all (about 31 years).
inline constexpr float kLongestTime = 1e9f;

// The text of a time given as text; the empty text when it is no number, kNoTime when it is
// kLongestTime or more either way.
std::string String2Time(const std::string& seconds);
std::string Float2Time(float seconds);
// "MM:SS" of whole seconds.
std::string Threshold2Time(int seconds);
// A time in milliseconds, as leaderboards keep them.
std::string Millis2Time(long long millis);

}  // namespace TimeText
