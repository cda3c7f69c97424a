// Easing curves of the tweening facility. The default for a tween without one is OutQuad.
#pragma once

#include <optional>
#include <string_view>

namespace eng {

enum class Ease { Linear, OutQuad, InQuad, InOutQuad, OutBack, InBack, InOutBack, InExpo, OutExpo, InOutSine, OutSine };

// Eased progress for u in [0, 1].
float Evaluate(Ease ease, float u);
std::optional<Ease> ParseEase(std::string_view name);

}  // namespace eng
