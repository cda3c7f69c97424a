/*
 * Draws share one generator with a fixed starting seed, so the same calls give the same results
 * from run to run, and an extra draw shifts those after it.
 */
#include "engine/core/Random.h"

namespace eng {

std::mt19937& Random::Engine() {
  static std::mt19937 gen(12345u);
  return gen;
}

void Random::Seed(std::uint32_t seed) { Engine().seed(seed); }

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // The distribution includes both ends, hence max - 1: Range(0, 3) gives 0, 1 or 2.
  return std::uniform_int_distribution<int>(min, max - 1)(Engine());
}

float Random::Range(float min, float max) {
  if (max <= min) return min;
  // Draw on the closed interval: map 32 random bits onto [0, 1] including 1.
  const double u = static_cast<double>(Engine()()) / 4294967295.0;
  return static_cast<float>(min + (max - min) * u);
}

float Random::Value() { return Range(0.0f, 1.0f); }

}  // namespace eng
