// The mix's limiter and loudness meter, on signals whose answers are known.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/Limiter.h"
#include "engine/audio/Loudness.h"

namespace {

std::vector<float> Sine(double amplitude, double hz, double seconds, int rate = 48000, int channels = 2) {
  std::vector<float> out;
  const int frames = static_cast<int>(seconds * rate);
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      out.push_back(static_cast<float>(amplitude * std::sin(2 * 3.14159265358979 * hz * i / rate)));
  return out;
}

TEST(Limiter, HoldsLoudPeaksUnderTheCeilingAndPassesQuietSoundUntouched) {
  const int rate = 48000;
  struct Case {
    double amplitude;
    bool limited;
  } cases[] = {{0.5, false}, {0.85, false}, {1.0, true}, {4.0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amplitude);
    std::vector<float> in = Sine(c.amplitude, 997, 0.5, rate), out = in;
    eng::Limiter limiter(rate, 2, -1.0);
    limiter.Process(out.data(), out.size() / 2);
    EXPECT_LE(eng::PeakDb(out), -1.0 + 1e-3);
    if (!c.limited) {
      // The same signal, later by the look-ahead.
      const size_t lag = limiter.Latency() * 2;
      for (size_t i = lag; i < out.size(); i += 97) ASSERT_NEAR(out[i], in[i - lag], 1e-6) << i;
    } else {
      EXPECT_GT(eng::PeakDb(out), -1.5) << "limited to the ceiling, not far under it";
    }
  }
}

TEST(Loudness, MeasuresTheReferenceToneAndGatesSilence) {
  // A 997 Hz sine at -18 dBFS in both channels reads -18 LUFS; in one channel 3 dB less.
  const double a = std::pow(10.0, -18.0 / 20.0);
  EXPECT_NEAR(eng::IntegratedLoudness(Sine(a, 997, 3, 48000, 1), 1, 48000), -18.0 - 3.01 + 0.0, 0.2);
  EXPECT_NEAR(eng::IntegratedLoudness(Sine(a, 997, 3, 48000, 2), 2, 48000), -18.0, 0.2);
  EXPECT_NEAR(eng::IntegratedLoudness(Sine(a, 997, 3, 44100, 2), 2, 44100), -18.0, 0.2);
  // Silence after a tone is gated out; only the blocks across its end count a little of it.
  std::vector<float> tone = Sine(a, 997, 2), padded = tone;
  padded.resize(padded.size() * 3, 0.0f);
  EXPECT_NEAR(eng::IntegratedLoudness(padded, 2, 48000), eng::IntegratedLoudness(tone, 2, 48000), 0.5);
  EXPECT_EQ(eng::IntegratedLoudness(std::vector<float>(9600, 0.0f), 2, 48000), -200.0);
}

}  // namespace
