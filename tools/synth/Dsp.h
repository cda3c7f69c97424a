// The small signal blocks the renderer builds voices from. Phases are in cycles (0..1),
// frequencies in Hz, times in seconds.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "tools/synth/Recipe.h"

namespace synth::dsp {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Table sine: the renderer calls it hundreds of millions of times per song.
inline double Sine(double phase) {
  constexpr int kSize = 4096;
  static const std::array<double, kSize + 1> table = [] {
    std::array<double, kSize + 1> t{};
    for (int i = 0; i <= kSize; ++i) t[i] = std::sin(kTwoPi * i / kSize);
    return t;
  }();
  double x = (phase - std::floor(phase)) * kSize;
  int i = static_cast<int>(x);
  if (i >= kSize) i = kSize - 1;
  double f = x - i;
  return table[i] + (table[i + 1] - table[i]) * f;
}

// Smooths the jump of a saw or square across one sample so high notes do not alias harshly.
inline double PolyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

inline double Saw(double t, double dt) { return 2.0 * t - 1.0 - PolyBlep(t, dt); }

// A pulse of any width, without its DC offset, so narrow pulses do not thump on and off.
inline double Square(double t, double dt, double width) {
  double v = t < width ? 1.0 : -1.0;
  v += PolyBlep(t, dt);
  double u = t + 1.0 - width;
  v -= PolyBlep(u - std::floor(u), dt);
  return v - (2.0 * width - 1.0);
}

inline double Triangle(double t) { return 4.0 * std::abs(t - 0.5) - 1.0; }

// Deterministic noise: the same seed gives the same clip on every machine.
class Noise {
 public:
  explicit Noise(std::uint64_t seed) : state_(seed ? seed : 0x9E3779B97F4A7C15ull) {}
  double Next() {  // -1 .. 1
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    std::uint64_t v = state_ * 0x2545F4914F6CDD1Dull;
    return static_cast<double>(v >> 11) * (2.0 / 9007199254740992.0) - 1.0;
  }

 private:
  std::uint64_t state_;
};

inline std::uint64_t Mix64(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// Falls from 1 to 0 as x goes 0..1, fast at first like a natural decay, and lands exactly.
inline double DecayCurve(double x) {
  constexpr double k = 4.0;
  static const double floor = std::exp(-k);
  return (std::exp(-k * x) - floor) / (1.0 - floor);
}

inline double MinAttack(const Envelope& e) { return std::max(e.attack, 0.001); }
inline double MinRelease(const Envelope& e) { return std::max(e.release, 0.005); }

// Level before the gate closes.
inline double Held(const Envelope& e, double t) {
  const double a = MinAttack(e);
  if (t < a) return t / a;
  t -= a;
  if (e.decay <= 0.0 || t >= e.decay) return e.sustain;
  return e.sustain + (1.0 - e.sustain) * DecayCurve(t / e.decay);
}

// Level `t` seconds after the note starts, for a gate of `gate` seconds.
inline double EnvelopeLevel(const Envelope& e, double t, double gate) {
  if (t < gate) return Held(e, t);
  const double x = (t - gate) / MinRelease(e);
  if (x >= 1.0) return 0.0;
  return Held(e, gate) * DecayCurve(x);
}

inline double OnePoleCoefficient(double hz, double rate) {
  return 1.0 - std::exp(-kTwoPi * std::min(hz, 0.49 * rate) / rate);
}

// Trapezoidal state-variable filter: stays stable while its frequency moves.
class Svf {
 public:
  void Set(double hz, double q, double rate) {
    const double g = std::tan(std::numbers::pi * std::min(hz, 0.45 * rate) / rate);
    k_ = 1.0 / q;
    a1_ = 1.0 / (1.0 + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
  }
  // Band output scaled to unity gain at the centre.
  double Band(double x) {
    const double v3 = x - ic2_;
    const double v1 = a1_ * ic1_ + a2_ * v3;
    const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    return v1 * k_;
  }

 private:
  double k_ = 1.0, a1_ = 0.0, a2_ = 0.0, a3_ = 0.0;
  double ic1_ = 0.0, ic2_ = 0.0;
};

// Formant frequencies and gains of a light, young voice.
struct Formants {
  double hz[3];
  double gain[3];
};

inline Formants VowelFormants(char v) {
  switch (v) {
    case 'a':
      return {{900, 1450, 2800}, {1.0, 0.6, 0.25}};
    case 'e':
      return {{550, 2100, 2950}, {1.0, 0.45, 0.3}};
    case 'i':
      return {{330, 2700, 3400}, {1.0, 0.3, 0.25}};
    case 'o':
      return {{550, 900, 2700}, {1.0, 0.7, 0.15}};
    case 'u':
      return {{380, 950, 2600}, {1.0, 0.4, 0.1}};
    default:
      return {{280, 1700, 2600}, {1.0, 0.1, 0.05}};  // n: a closed hum
  }
}

inline Formants BlendFormants(const Formants& a, const Formants& b, double x) {
  Formants f{};
  for (int i = 0; i < 3; ++i) {
    f.hz[i] = a.hz[i] * std::pow(b.hz[i] / a.hz[i], x);
    f.gain[i] = a.gain[i] + (b.gain[i] - a.gain[i]) * x;
  }
  return f;
}

// Wide enough that a high voice, whose harmonics lie far apart, still lands in them.
constexpr double kFormantBandwidth[3] = {160.0, 200.0, 260.0};

}  // namespace synth::dsp
