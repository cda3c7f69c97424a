// Rendering: exact lengths and formats, levels that never clip, seamless loops, and the
// signal blocks doing what their names say, checked by measurement.
#include "tools/synth/Renderer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/synth/Analysis.h"
#include "tools/synth/RecipeParser.h"
#include "tools/synth/Wav.h"

namespace {
namespace fs = std::filesystem;

// Parsing and rendering faults both surface as RecipeError, so one call serves the tests that
// expect either.
synth::Audio RenderText(const std::string& text) { return synth::Render(synth::ParseRecipeText(text, "case.synth")); }

// Measures the first channel, since samples are interleaved by frame. The times are in seconds and
// must satisfy from < to within the clip: an empty span would divide by zero, and a later end
// would read past the samples.
double Rms(const synth::Audio& a, double from, double to) {
  const std::size_t f0 = static_cast<std::size_t>(from * a.rate), f1 = static_cast<std::size_t>(to * a.rate);
  double sum = 0;
  for (std::size_t f = f0; f < f1; ++f) sum += a.samples[f * a.channels] * a.samples[f * a.channels];
  return std::sqrt(sum / static_cast<double>(f1 - f0));
}

// Reads little-endian bytes. The top byte is widened to unsigned before its shift, because a value
// of 128 or more shifted by 24 would not fit a signed int.
std::uint32_t U32(const std::vector<unsigned char>& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint16_t U16(const std::vector<unsigned char>& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

const char* kSine = "instrument tone\n  osc sine\n  env 0.005 0 1 0.02\nend\n";

struct FormatCase {
  int rate, channels;
  double seconds;
};

class WrittenClip : public testing::TestWithParam<FormatCase> {};

// The header is read byte by byte here, not with the tool's own reader, so a fault the
// writer and reader share cannot hide.
TEST_P(WrittenClip, HasTheExactLengthAndA16BitPcmHeader) {
  const FormatCase c = GetParam();
  const std::string text = "rate " + std::to_string(c.rate) + "\nchannels " + std::to_string(c.channels) + "\nlength " +
                           std::to_string(c.seconds) + "\n" + kSine + "play tone note=A4 len=0.05\n";
  const synth::Audio audio = RenderText(text);
  // Rounding matters where the product is not exact: a result just under 4410 would be cut to 4409
  // by the cast alone.
  const std::size_t frames = static_cast<std::size_t>(std::llround(c.seconds * c.rate));
  ASSERT_EQ(audio.Frames(), frames);

  const fs::path file = fs::temp_directory_path() / ("goldleaf-synth-" + std::to_string(::getpid()) + ".wav");
  // The result converts to false on success, so a true value here means that the write failed.
  ASSERT_FALSE(synth::WriteWav(file, audio));
  std::ifstream in(file, std::ios::binary);
  // The extra parentheses round the first argument keep this from being read as a function
  // declaration.
  const std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  fs::remove(file);
  // Two bytes per sample: 1.25 s of stereo at 44100 Hz is 55125 frames, or 220500 bytes.
  const std::uint32_t data = static_cast<std::uint32_t>(frames * c.channels * 2);
  ASSERT_EQ(b.size(), 44 + data);
  EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
  // The RIFF size leaves out its own tag and size field, 8 bytes, so the 44-byte header counts as
  // 36.
  EXPECT_EQ(U32(b, 4), 36 + data);
  EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(U32(b, 16), 16u);
  EXPECT_EQ(U16(b, 20), 1);  // PCM
  EXPECT_EQ(U16(b, 22), c.channels);
  EXPECT_EQ(U32(b, 24), static_cast<std::uint32_t>(c.rate));
  // Bytes per second, 176400 for 44100 Hz stereo; the next field is bytes per frame, 4 for stereo.
  EXPECT_EQ(U32(b, 28), static_cast<std::uint32_t>(c.rate * c.channels * 2));
  EXPECT_EQ(U16(b, 32), c.channels * 2);
  EXPECT_EQ(U16(b, 34), 16);
  EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
  EXPECT_EQ(U32(b, 40), data);

  int peak = 0;
  // The cast brings back the sign of each sample. abs then works on an int, so -32768 becomes
  // 32768 and fails the upper bound below.
  for (std::size_t i = 44; i < b.size(); i += 2) peak = std::max(peak, std::abs(static_cast<std::int16_t>(U16(b, i))));
  EXPECT_GT(peak, 25000);  // normalised to -1 dBFS: about 29200
  EXPECT_LT(peak, 32767);
}

// The generated names hold letters and digits alone, as in Hz22050Mono500ms, because gtest does
// not accept a dot or a space.
INSTANTIATE_TEST_SUITE_P(Formats, WrittenClip,
                         testing::Values(FormatCase{22050, 1, 0.5}, FormatCase{44100, 1, 0.1},
                                         FormatCase{44100, 2, 1.25}),
                         [](const testing::TestParamInfo<FormatCase>& info) {
                           const FormatCase& c = info.param;
                           return "Hz" + std::to_string(c.rate) + (c.channels == 1 ? "Mono" : "Stereo") +
                                  std::to_string(static_cast<int>(c.seconds * 1000)) + "ms";
                         });

TEST(Levels, NormalisingMeetsTheLevelAndAnOverloudRawMixIsAnError) {
  // Two waves, two overlapping notes and a gain of 20 dB, a factor of 10, push the raw mix far
  // above full scale.
  const std::string loud = std::string("instrument big\n  osc square\n  osc saw\n  gain 20\nend\n") +
                           "play big note=C3 len=0.3\nplay big note=G3 len=0.3\n";
  const synth::Audio normalised = RenderText("level -3\n" + loud);
  EXPECT_NEAR(synth::Measure(normalised).peakDb, -3.0, 0.01);

  try {
    RenderText("normalize off\n" + loud);
    FAIL() << "a clip above its level rendered";
  } catch (const synth::RecipeError& e) {
    EXPECT_NE(e.Message().find("peaks at"), std::string::npos) << e.what();
  }
  EXPECT_THROW(RenderText(std::string(kSine) + "play tone vel=0\n"), synth::RecipeError);  // silence
  // The note starts at 1.5 s, after the clip has ended at 1 s.
  EXPECT_THROW(RenderText(std::string(kSine) + "length 1\nplay tone at=1.5\n"), synth::RecipeError);
}

TEST(Determinism, TheSameRecipeGivesTheSameSamplesAndTheSeedChangesNoise) {
  const std::string noise = "instrument hiss\n  osc noise\nend\nplay hiss len=0.2\n";
  // Neither a nor b names a seed, so their equality needs a fixed default rather than one drawn
  // from the clock.
  const synth::Audio a = RenderText(noise), b = RenderText(noise), c = RenderText("seed 7\n" + noise);
  EXPECT_EQ(a.samples, b.samples);
  EXPECT_NE(a.samples, c.samples);
}

// A note ringing past the end of a loop sounds again at its start, so the wrap has no seam.
TEST(Loops, TailsWrapToTheStartWithoutASeam) {
  // The note is held from 0.7 to 0.95 s and then takes 0.6 s to fade, so about 0.55 s of it falls
  // beyond the 1 s length.
  const std::string body = std::string("instrument ring\n  osc sine\n  env 0.005 0 1 0.6\nend\n") +
                           "length 1\nplay ring note=A4 at=0.7 len=0.25\n";
  const synth::Audio once = RenderText(body);
  const synth::Audio looped = RenderText("loop\n" + body);
  ASSERT_EQ(once.Frames(), looped.Frames());
  EXPECT_LT(Rms(once, 0.0, 0.2), 1e-4);  // a one-shot cuts the tail and starts silent
  EXPECT_GT(Rms(looped, 0.0, 0.2), 0.05);
  // The jump from the last sample to the first is held against the clip's own sample-to-sample
  // steps, so the bound follows its pitch and level.
  EXPECT_LE(synth::LoopStep(looped), synth::StepQuantile(looped, 0.99));
  EXPECT_LT(std::abs(once.samples.back()), 1e-3);  // and fades out instead of clicking
}

TEST(Envelopes, OneshotRingsOutWhatAGateWouldCut) {
  // The envelope falls to a sustain of 0 over 0.6 s. Gated, the 0.01 s note ends after its 0.05 s
  // release, near 0.06 s; as a oneshot it runs through the whole fall. No length is set, so the
  // clip's duration shows the difference.
  const std::string inst = "  osc sine\n  env 0.001 0.6 0 0.05\nend\n";
  const synth::Audio gated = RenderText("instrument b\n" + inst + "play b note=A4 len=0.01\n");
  const synth::Audio oneshot = RenderText("instrument b\n  oneshot\n" + inst + "play b note=A4 len=0.01\n");
  EXPECT_LT(gated.Seconds(), 0.1);
  EXPECT_GT(oneshot.Seconds(), 0.5);
}

TEST(Pitch, NotesSoundAtTheirFrequencyAndSweepsMoveThem) {
  const synth::Audio a4 = RenderText(std::string(kSine) + "play tone note=A4 len=0.5\n");
  // The window leaves out the attack and the release, which would spread the peak.
  EXPECT_NEAR(synth::Analyse(a4, 0.05, 0.45).peakHz, 440.0, 2.0);

  // The pitch climbs 12 semitones in 0.6 s, from 440 to 880 Hz.
  const synth::Audio up = RenderText("instrument s\n  osc sine\n  sweep 0 12 0.6\nend\nplay s note=A4 len=0.6\n");
  const std::vector<double> track = synth::PeakTrack(up, 0.05);
  ASSERT_GE(track.size(), 10u);
  EXPECT_NEAR(track.front(), 450.0, 25.0);
  // The final window may hold little but the fading tail, so the one before it is used, and the
  // loop below skips the last as well.
  EXPECT_NEAR(track[track.size() - 2], 860.0, 40.0);
  for (std::size_t i = 1; i + 1 < track.size(); ++i) EXPECT_GE(track[i], track[i - 1] - 5.0) << i;

  const synth::Audio vib = RenderText("instrument v\n  osc sine\n  vibrato 5 1\nend\nplay v note=A4 len=1\n");
  // Windows half as long as the sweep's, since a longer one would average the wobble away.
  const std::vector<double> wobble = synth::PeakTrack(vib, 0.025);
  // The first two and last three windows are dropped, as the note's onset and end can give stray
  // peaks. One second yields about 40 windows, so plenty remain.
  const auto [lo, hi] = std::minmax_element(wobble.begin() + 2, wobble.end() - 3);
  EXPECT_LT(*lo, 430.0);
  EXPECT_GT(*hi, 450.0);
}

TEST(Filters, ShapeTheSpectrumTheWayTheirNamesSay) {
  // The stage goes between the osc and the end of the instrument; an empty one gives the bare
  // wave, the reference for the low and high pass bounds.
  auto centroid = [](const std::string& stage, const std::string& play = "play s note=A3 len=0.5\n",
                     const std::string& wave = "saw") {
    const synth::Audio a = RenderText("instrument s\n  osc " + wave + "\n" + stage + "end\n" + play);
    return synth::Analyse(a, 0.05, 0.45).centroidHz;
  };
  const double dry = centroid("");
  EXPECT_LT(centroid("  lowpass 400\n"), dry * 0.5);
  EXPECT_GT(centroid("  highpass 3000\n"), dry * 1.5);
  // A3 is 220 Hz, so the saw has a harmonic at 1980 Hz, close to the centre of the band.
  EXPECT_NEAR(centroid("  bandpass 2000 q=8\n"), 2000.0, 400.0);
  // Breath through an open "a" is brighter than through a closed "u"; a note's vowel
  // replaces the instrument's.
  const double u = centroid("  formant u\n", "play s len=0.5\n", "noise");
  const double a = centroid("  formant u\n", "play s len=0.5 vowel=a\n", "noise");
  EXPECT_GT(a, 1.5 * u);
}

TEST(Echo, RepeatsTheInstrumentAfterItsDelay) {
  const synth::Audio a = RenderText(
      "instrument blip\n  osc sine\n  env 0.001 0 1 0.01\n  echo 0.3 0.5 1\nend\nlength 1\nplay blip note=A5 "
      "len=0.05\n");
  // The blip is over by about 0.06 s and its first echo comes at 0.3 s, so this span must be
  // silent.
  EXPECT_LT(Rms(a, 0.15, 0.25), 1e-4);
  EXPECT_GT(Rms(a, 0.3, 0.35), 0.1);
  // A second repeat at twice the delay shows that the echo feeds back into itself; the lower bound
  // allows for its halved level.
  EXPECT_GT(Rms(a, 0.6, 0.65), 0.05);
}

}  // namespace
