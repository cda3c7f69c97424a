// Game time and real time as the main loop advances them.
#pragma once

#include <cstdint>

namespace eng {

struct TimeState {
  float delta = 0;          // scaled frame time, seconds
  float unscaledDelta = 0;  // frame time before the scale, seconds (clamped at 1/3)
  float scale = 1;          // 0 stops game time, physics steps and game-time waits
  float fixedDelta = 0.02f;
  double now = 0;           // game time since start, seconds
  double unscaledNow = 0;   // unscaled time since start, seconds
  double fixedNow = 0;      // game time of the last physics step
  std::uint64_t frame = 0;  // frames begun so far
  bool inFixedStep = false;
};

class Time {
 public:
  static float Delta();
  static float UnscaledDelta();
  static float Scale();
  static void SetScale(float scale);
  static float FixedDelta();
  static double Now();
  static double UnscaledNow();
  // Wall-clock seconds since the engine started (not deterministic; for statistics only).
  static double Realtime();
  static std::uint64_t Frame();
  static TimeState& State();
};

}  // namespace eng
