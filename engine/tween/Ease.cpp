/*
 * Turns linear progress into eased progress with one closed formula per curve, and looks curves up
 * by name. Evaluate doesn't clamp its input.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace eng {

float Evaluate(Ease ease, float u) {
  constexpr float s = 1.70158f;
  switch (ease) {
    case Ease::Linear: return u;
    case Ease::OutQuad: return 1 - (1 - u) * (1 - u);
    case Ease::InQuad: return u * u;
    case Ease::InOutQuad: return u < 0.5f ? 2 * u * u : 1 - 2 * (1 - u) * (1 - u);
    // The Back curves overshoot on purpose: at u = 0.5 this gives 0.25 * (1.35079 - 1.70158),
    // about -0.088, so callers must accept values outside 0..1.
    case Ease::InBack: return u * u * ((s + 1) * u - s);
    case Ease::OutBack: {
      const float w = u - 1;
      return w * w * ((s + 1) * w + s) + 1;
    }
    case Ease::InOutBack: {
      const float s2 = s * 1.525f;
      float v = u * 2;
      if (v < 1) return v * v * ((s2 + 1) * v - s2) / 2;
      v -= 2;
      return (v * v * ((s2 + 1) * v + s2) + 2) / 2;
    }
    // The power alone would give 2^-10, about 0.001, at u = 0, so the exact start is a case of its
    // own, as is the exact end of OutExpo.
    case Ease::InExpo: return u == 0 ? 0.0f : std::pow(2.0f, 10 * (u - 1));
    case Ease::OutExpo: return u == 1 ? 1.0f : 1 - std::pow(2.0f, -10 * u);
    case Ease::InOutSine: return -(std::cos(3.14159265f * u) - 1) / 2;
    case Ease::OutSine: return std::sin(u * 3.14159265f / 2);
  }
  return u;
}

std::optional<Ease> ParseEase(std::string_view n) {
  static constexpr std::pair<std::string_view, Ease> names[] = {
      {"Linear", Ease::Linear},   {"OutQuad", Ease::OutQuad},     {"InQuad", Ease::InQuad},
      {"InOutQuad", Ease::InOutQuad}, {"OutBack", Ease::OutBack}, {"InBack", Ease::InBack},
      {"InOutBack", Ease::InOutBack}, {"InExpo", Ease::InExpo},   {"OutExpo", Ease::OutExpo},
      {"InOutSine", Ease::InOutSine}, {"OutSine", Ease::OutSine}};
  // The match is exact and case-sensitive: "outquad" gives nullopt.
  for (const auto& [name, e] : names)
    if (name == n) return e;
  return std::nullopt;
}

}  // namespace eng
