#include "game/foundation/TimeText.h"

#include <cmath>

#include "engine/core/NumberText.h"

namespace TimeText {

std::string String2Time(const std::string& text) {
  auto t = eng::ParseFloat(text);
  if (!t || !std::isfinite(*t)) return "";
  const float T = *t;
  // A time this long is no real run (a damaged save): it reads as a level not yet cleared,
  // and the casts below stay within their integers.
  if (std::fabs(T) >= kLongestTime) return kNoTime;
  const long long whole = static_cast<long long>(T);  // truncated towards zero
  // Floored in 32-bit float on purpose: 4.2 shows 00:04:19, as the game always has.
  const float scaled = T * 100.0f;
  const long long hundredths = static_cast<long long>(std::floor(scaled)) - static_cast<long long>(std::floor(T)) * 100;
  return eng::Pad2(static_cast<int>(whole / 60)) + ":" + eng::Pad2(static_cast<int>(whole % 60)) + ":" +
         eng::Pad2(static_cast<int>(hundredths));
}

std::string Float2Time(float seconds) { return String2Time(eng::FloatToText(seconds)); }

// 90 gives 01:30.
std::string Threshold2Time(int seconds) { return eng::Pad2(seconds / 60) + ":" + eng::Pad2(seconds % 60); }

std::string Millis2Time(long long millis) {
  return Float2Time(static_cast<float>(static_cast<double>(millis) / 1000.0));
}

}  // namespace TimeText
