// Times as the game writes them: "{0:00}:{1:00}:{2:00}" (minutes, seconds, hundredths) for a
// clear time, "{0:00}:{1:00}" for a threshold of whole seconds.
#pragma once

#include <string>

namespace TimeText {

// The text of a time given as text; the empty text when it is no number.
std::string String2Time(const std::string& seconds);
std::string Float2Time(float seconds);
// "MM:SS" of whole seconds.
std::string Threshold2Time(int seconds);
// A time in milliseconds, as leaderboards keep them.
std::string Millis2Time(long long millis);

}  // namespace TimeText
