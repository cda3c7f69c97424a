// Loudness of a clip or a mix as broadcasters measure it (ITU-R BS.1770: K-weighted, gated
// 400 ms blocks), in LUFS. Standard C++ only, so the sound build and the tests measure with
// the same code the numbers in docs/sound.md come from.
#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

namespace eng {

// Integrated loudness of interleaved samples (-1..1) with `channels` channels at `rate` Hz.
// A clip shorter than one 400 ms block is measured as one block of its own length. Silence
// gives -200.
inline double IntegratedLoudness(const std::vector<float>& samples, int channels, int rate) {
  if (channels <= 0 || rate <= 0 || samples.empty()) return -200.0;
  const double pi = 3.14159265358979323846;
  struct Biquad {
    double b0, b1, b2, a1, a2, z1 = 0, z2 = 0;
    double Step(double x) {
      const double y = b0 * x + z1;
      z1 = b1 * x - a1 * y + z2;
      z2 = b2 * x - a2 * y;
      return y;
    }
  };
  // The two K-weighting stages (a high shelf for the head, then a high pass), for any rate.
  auto shelf = [&] {
    const double f0 = 1681.974450955533, g = 3.999843853973347, q = 0.7071752369554196;
    const double k = std::tan(pi * f0 / rate), vh = std::pow(10.0, g / 20.0), vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    return Biquad{(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
                  2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
  };
  auto highpass = [&] {
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    const double k = std::tan(pi * f0 / rate), a0 = 1.0 + k / q + k * k;
    return Biquad{1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
  };
  const size_t frames = samples.size() / static_cast<size_t>(channels);
  std::vector<double> power(frames, 0.0);  // K-weighted power summed over channels
  for (int c = 0; c < channels; ++c) {
    Biquad s = shelf(), h = highpass();
    for (size_t i = 0; i < frames; ++i) {
      const double y = h.Step(s.Step(samples[i * static_cast<size_t>(channels) + static_cast<size_t>(c)]));
      power[i] += y * y;
    }
  }
  const size_t block = std::min(frames, static_cast<size_t>(0.4 * rate));
  const size_t step = std::max<size_t>(1, static_cast<size_t>(0.1 * rate));
  std::vector<double> blocks;
  for (size_t start = 0; start + block <= frames; start += step) {
    double sum = 0;
    for (size_t i = start; i < start + block; ++i) sum += power[i];
    blocks.push_back(sum / static_cast<double>(block));
    if (block == frames) break;
  }
  const auto lufs = [](double p) { return p > 0 ? -0.691 + 10.0 * std::log10(p) : -200.0; };
  const auto gatedMean = [&](double gate) {
    double sum = 0;
    size_t n = 0;
    for (double p : blocks)
      if (lufs(p) > gate) {
        sum += p;
        ++n;
      }
    return n ? sum / static_cast<double>(n) : 0.0;
  };
  const double absolute = gatedMean(-70.0);
  if (absolute <= 0) return -200.0;
  return lufs(gatedMean(lufs(absolute) - 10.0));
}

// The largest sample, in dBFS; -200 for silence.
inline double PeakDb(const std::vector<float>& samples) {
  float peak = 0;
  for (float s : samples) peak = std::max(peak, std::abs(s));
  return peak > 0 ? 20.0 * std::log10(peak) : -200.0;
}

}  // namespace eng
