// A look-ahead peak limiter: the gain comes down before a peak arrives (the output is
// delayed by the look-ahead) and recovers smoothly after it, so no sample leaves above the
// ceiling and quiet passages pass untouched. Used on the mixed output of the game and by the
// sound build on loud clips. Standard C++ only.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace eng {

// How the game's mix keeps headroom: every voice is mixed at a quarter of its level (12 dB
// under full scale, so a pile of loud sounds still sums without clipping), then the sum is
// brought back up and limited at -1 dBFS.
constexpr float kMixHeadroom = 0.25f;
constexpr double kMixCeilingDb = -1.0;

class Limiter {
 public:
  // `ceilingDb` in dBFS; `lookahead` and `release` in seconds.
  Limiter(int rate, int channels, double ceilingDb = -1.0, double lookahead = 0.0015, double release = 0.08)
      : channels_(std::max(1, channels)),
        ceiling_(static_cast<float>(std::pow(10.0, ceilingDb / 20.0))),
        delay_(std::max<size_t>(1, static_cast<size_t>(lookahead * rate))),
        release_(static_cast<float>(1.0 - std::exp(-1.0 / (std::max(1e-4, release) * rate)))),
        buffer_(delay_ * static_cast<size_t>(channels_), 0.0f),
        need_(delay_, 1.0f) {}

  // Frames the output lags behind the input.
  size_t Latency() const { return delay_; }
  float Ceiling() const { return ceiling_; }

  // Limits interleaved samples in place.
  void Process(float* samples, size_t frames) {
    const size_t ch = static_cast<size_t>(channels_);
    for (size_t f = 0; f < frames; ++f) {
      float* frame = samples + f * ch;
      float peak = 0;
      for (size_t c = 0; c < ch; ++c) peak = std::max(peak, std::abs(frame[c]));
      // The gain this frame needs, kept until it leaves the delay line.
      need_[pos_] = peak > ceiling_ ? ceiling_ / peak : 1.0f;
      float target = 1.0f;
      for (float n : need_) target = std::min(target, n);
      gain_ = target < gain_ ? target : gain_ + (target - gain_) * release_;
      // Out goes the frame that came in `delay_` frames ago; in goes this one.
      for (size_t c = 0; c < ch; ++c) {
        const float out = buffer_[pos_ * ch + c] * gain_;
        buffer_[pos_ * ch + c] = frame[c];
        frame[c] = std::clamp(out, -ceiling_, ceiling_);
      }
      pos_ = (pos_ + 1) % delay_;
    }
  }

 private:
  int channels_;
  float ceiling_;
  size_t delay_;
  float release_;
  std::vector<float> buffer_;
  std::vector<float> need_;
  size_t pos_ = 0;
  float gain_ = 1.0f;
};

}  // namespace eng
