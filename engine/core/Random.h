// Seeded random source of the game. Whole-number ranges exclude the upper bound; float
// ranges include both ends.
#pragma once

#include <cstdint>
#include <random>

namespace eng {

class Random {
 public:
  static void Seed(std::uint32_t seed);
  // min <= n < max; returns min when max <= min.
  static int Range(int min, int max);
  // min <= x <= max.
  static float Range(float min, float max);
  // 0 <= x <= 1.
  static float Value();
  static std::mt19937& Engine();
};

}  // namespace eng
