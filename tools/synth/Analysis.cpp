/*
 * Measures audio held in memory: its levels, the jumps between neighbouring samples, the jump
 * where a loop wraps round, and its strongest and mean frequency. Samples are interleaved, one
 * value per channel in each frame; level and step figures use every channel's values, while the
 * spectrum works on their average. Analyse cuts a time range into windowed segments and sums their
 * FFT power, and PeakTrack calls it window by window, using Measure first to decide what counts as
 * silent. No state is kept between calls.
 */
#include "tools/synth/Analysis.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace synth {
namespace {

// An amplitude of 1.0 gives 0 dB and 0.5 about -6 dB. The floor of -200 dB stands in for the minus
// infinity that log10(0) would give.
double ToDb(double v) { return v > 1e-10 ? 20.0 * std::log10(v) : -200.0; }

// An in-place radix-2 transform without scaling. The length must be a power of two, which Analyse
// ensures by doubling from 8192.
void Fft(std::vector<std::complex<double>>& a) {
  const std::size_t n = a.size();
  // Puts the elements in bit-reversed order, with j as the reversed i: for n = 8, index 1 (001)
  // trades with 4 (100). The test i < j makes each pair swap once, not back again.
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (std::size_t len = 2; len <= n; len <<= 1) {
    const double angle = -2.0 * std::numbers::pi / static_cast<double>(len);
    const std::complex<double> w(std::cos(angle), std::sin(angle));
    for (std::size_t i = 0; i < n; i += len) {
      std::complex<double> wk(1.0, 0.0);
      for (std::size_t k = 0; k < len / 2; ++k) {
        // Both values are copied before the two slots are overwritten, since each result needs
        // both inputs.
        const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * wk;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
        wk *= w;
      }
    }
  }
}

double MonoAt(const Audio& a, std::size_t frame) {
  double s = 0.0;
  for (int c = 0; c < a.channels; ++c) s += a.samples[frame * a.channels + c];
  return s / a.channels;
}

}  // namespace

Levels Measure(const Audio& a) {
  Levels l;
  double peak = 0.0, sum = 0.0;
  for (float s : a.samples) {
    peak = std::max(peak, static_cast<double>(std::abs(s)));
    sum += static_cast<double>(s) * s;
  }
  l.peakDb = ToDb(peak);
  // The mean runs over the samples of all channels together. Without samples rmsDb keeps its
  // default, while peakDb becomes -200.
  if (!a.samples.empty()) l.rmsDb = ToDb(std::sqrt(sum / static_cast<double>(a.samples.size())));
  return l;
}

double StepQuantile(const Audio& a, double quantile) {
  std::vector<float> steps;
  const std::size_t frames = a.Frames();
  if (frames < 2) return 0.0;
  steps.reserve((frames - 1) * a.channels);
  for (std::size_t f = 1; f < frames; ++f)
    for (int c = 0; c < a.channels; ++c)
      steps.push_back(std::abs(a.samples[f * a.channels + c] - a.samples[(f - 1) * a.channels + c]));
  // With 101 steps and a quantile of 0.5, k is 50, the median. The min keeps a quantile above 1 on
  // the largest step.
  const std::size_t k = std::min(steps.size() - 1, static_cast<std::size_t>(quantile * (steps.size() - 1)));
  // Puts the k-th smallest step in its place without sorting the rest, which is enough for one
  // quantile.
  std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(k), steps.end());
  return steps[k];
}

// Compares the last frame with the first, as a loop would play them one after the other, and
// returns the largest jump of any channel. StepQuantile gives the ordinary steps to judge it
// against.
double LoopStep(const Audio& a) {
  const std::size_t frames = a.Frames();
  if (frames < 2) return 0.0;
  double step = 0.0;
  for (int c = 0; c < a.channels; ++c)
    step = std::max(step, static_cast<double>(std::abs(a.samples[c] - a.samples[(frames - 1) * a.channels + c])));
  return step;
}

Spectrum Analyse(const Audio& a, double from, double to) {
  Spectrum result;
  const std::size_t frames = a.Frames();
  const std::size_t first = std::min(frames, static_cast<std::size_t>(std::max(0.0, from) * a.rate));
  const std::size_t last = std::min(frames, static_cast<std::size_t>(std::max(0.0, to) * a.rate));
  // At least 9 frames are needed, which also keeps segment - 1 in the window formula above zero.
  // Shorter ranges return the default Spectrum.
  if (last <= first + 8) return result;
  // Long stretches are averaged over segments (Welch), so a whole song gets one spectrum.
  constexpr std::size_t kSegment = 16384;
  const std::size_t count = last - first;
  const std::size_t segment = std::min(count, kSegment);
  std::size_t n = 8192;  // zero padding keeps the frequency grid fine for short windows
  while (n < segment) n <<= 1;
  std::vector<double> power(n / 2, 0.0);
  std::vector<std::complex<double>> bins(n);
  // Segments do not overlap and a short tail is left out: 40000 frames give two segments of 16384,
  // and the last 7232 are unused.
  for (std::size_t start = first; start + segment <= last; start += segment) {
    // Fft left the previous spectrum in bins, and the padding after the segment must be zero
    // again.
    std::fill(bins.begin(), bins.end(), std::complex<double>());
    for (std::size_t i = 0; i < segment; ++i) {
      // A Hann window fades both ends to zero, so the cut edges do not smear energy across the
      // spectrum.
      const double w = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / (segment - 1));
      bins[i] = MonoAt(a, start + i) * w;
    }
    Fft(bins);
    for (std::size_t k = 0; k < n / 2; ++k) power[k] += std::norm(bins[k]);
  }
  const double binHz = static_cast<double>(a.rate) / n;
  double best = 0.0, weighted = 0.0, total = 0.0;
  std::size_t bestBin = 0;
  // Bin 0 is skipped because it holds the constant offset. Bins below 40 Hz cannot become the peak
  // but still count towards the centroid.
  for (std::size_t k = 1; k < n / 2; ++k) {
    weighted += power[k] * k * binHz;
    total += power[k];
    if (k * binHz >= 40.0 && power[k] > best) {
      best = power[k];
      bestBin = k;
    }
  }
  if (bestBin > 0 && bestBin + 1 < n / 2) {
    // Parabolic fit through the neighbours' magnitudes refines the peak between bins.
    const double l = std::sqrt(power[bestBin - 1]), c = std::sqrt(best), r = std::sqrt(power[bestBin + 1]);
    const double denom = l - 2.0 * c + r;
    // Moves towards the stronger neighbour: for magnitudes 1, 2 and 1.5, denom is -1.5 and the
    // shift is about +0.17 bins.
    const double shift = denom != 0.0 ? 0.5 * (l - r) / denom : 0.0;
    result.peakHz = (bestBin + shift) * binHz;
  }
  result.centroidHz = total > 0 ? weighted / total : 0.0;
  return result;
}

std::vector<double> PeakTrack(const Audio& a, double window) {
  std::vector<double> track;
  const double peak = std::pow(10.0, Measure(a).peakDb / 20.0);
  const std::size_t frames = a.Frames();
  // The minimum of 16 frames keeps each window above the length Analyse needs.
  const std::size_t size = std::max<std::size_t>(16, static_cast<std::size_t>(window * a.rate));
  for (std::size_t start = 0; start + size <= frames; start += size) {
    double local = 0.0;
    for (std::size_t f = start; f < start + size; ++f) local = std::max(local, std::abs(MonoAt(a, f)));
    // A window more than 40 dB below the overall peak is stored as 0, so the track keeps one entry
    // per full window and its index still gives the time.
    if (local < peak * 0.01) {
      track.push_back(0.0);
      continue;
    }
    track.push_back(Analyse(a, static_cast<double>(start) / a.rate, static_cast<double>(start + size) / a.rate).peakHz);
  }
  return track;
}

}  // namespace synth
