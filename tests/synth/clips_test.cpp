// The rendered sound folder of the build: every clip of the catalogue is there, nothing
// else is, and each one passes the checks that stand in for listening.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tools/synth/Analysis.h"
#include "tools/synth/Wav.h"

namespace {
namespace fs = std::filesystem;

// Recipes and the manifest are read from the source tree, the rendered clips from the build tree.
// A stale build therefore shows up as a mismatch.
const fs::path kRecipes = fs::path(GOLDLEAF_SOURCE_ASSETS) / "Sound" / "recipes";
const fs::path kRendered = fs::path(GOLDLEAF_BUILD_ASSETS) / "Sound";

// Returns clip names such as SFX/Coin, relative to the sound folder and without extension. A file
// that cannot be opened yields an empty list, which the minimum size in the first catalogue test
// catches.
std::vector<std::string> Manifest() {
  std::vector<std::string> names;
  std::ifstream in(kRecipes / "manifest.txt");
  for (std::string line; std::getline(in, line);) {
    // Trims trailing blanks and the carriage return of Windows line ends. On a blank line the
    // search returns npos, and npos + 1 wraps to 0, so the whole line is erased.
    line.erase(line.find_last_not_of(" \t\r") + 1);
    if (!line.empty() && line[0] != '#') names.push_back(line);
  }
  return names;
}

enum class Kind { Music, Voice, Effect };
// The voice prefix is tested before the fallback, because voices also lie under SFX/ and would
// otherwise count as effects.
Kind KindOf(const std::string& name) {
  if (name.starts_with("BGM/")) return Kind::Music;
  if (name.starts_with("SFX/Girl/")) return Kind::Voice;
  return Kind::Effect;
}

// A failed read is recorded without stopping the test, and an empty clip is returned. Callers that
// index samples must check the length first.
synth::Audio Load(const std::string& name) {
  std::string error;
  auto audio = synth::ReadWav(kRendered / (name + ".wav"), &error);
  if (!audio) ADD_FAILURE() << error;
  return audio.value_or(synth::Audio{});
}

TEST(Catalogue, TheRenderedFolderHoldsExactlyTheManifest) {
  const std::vector<std::string> manifest = Manifest();
  ASSERT_GE(manifest.size(), 56u);
  std::set<std::string> listed(manifest.begin(), manifest.end());
  // The set drops repeats, so differing sizes reveal a duplicate.
  EXPECT_EQ(listed.size(), manifest.size()) << "a name is listed twice";

  std::set<std::string> rendered;
  ASSERT_TRUE(fs::is_directory(kRendered)) << kRendered << " is missing; build goldleaf_sounds";
  for (const auto& entry : fs::recursive_directory_iterator(kRendered)) {
    if (!entry.is_regular_file()) continue;
    const fs::path rel = fs::relative(entry.path(), kRendered);
    EXPECT_EQ(rel.extension(), ".wav") << "not a clip in the sound folder: " << rel;
    // Brings the path into the manifest's form: SFX/Coin.wav becomes SFX/Coin, with forward
    // slashes on every platform.
    rendered.insert(fs::path(rel).replace_extension().generic_string());
  }
  for (const std::string& name : listed) {
    EXPECT_TRUE(rendered.count(name)) << "no clip for " << name;
    EXPECT_TRUE(fs::is_regular_file(kRecipes / (name + ".synth"))) << "no recipe for " << name;
  }
  // The loop above finds listed clips that were not rendered; this one finds rendered clips that
  // are not listed, such as leftovers of a removed recipe.
  for (const std::string& name : rendered) EXPECT_TRUE(listed.count(name)) << "clip not in the manifest: " << name;
}

// The game finds a clip by its own name only, so two clips may not share one.
TEST(Catalogue, ClipNamesAreUniqueAcrossFolders) {
  std::map<std::string, std::string> seen;
  for (const std::string& name : Manifest()) {
    // BGM/ and SFX/ are both four characters long, so names must be unique within each of the two.
    // SFX/Girl/X and SFX/X would clash, while BGM/X and SFX/X would not.
    const std::string folder = name.substr(0, 4);
    const std::string clip = fs::path(name).filename().string();
    // emplace keeps an existing entry, so on a clash the iterator still points at the earlier name
    // for the message.
    auto [it, fresh] = seen.emplace(folder + clip, name);
    EXPECT_TRUE(fresh) << name << " and " << it->second << " share the name " << clip;
  }
}

class Clip : public testing::TestWithParam<std::string> {};

TEST_P(Clip, HasItsFormatLengthAndLevels) {
  const std::string& name = GetParam();
  const synth::Audio a = Load(name);
  ASSERT_GT(a.Frames(), 0u);
  const synth::Levels lv = synth::Measure(a);
  EXPECT_LT(lv.peakDb, -0.5) << "too close to clipping";
  // Clips are mastered to their group's loudness (the mix test holds them to it), so a dense
  // voice peaks well under the ceiling; this only catches a clip that came out near silent.
  EXPECT_GT(lv.peakDb, -20.0) << "too quiet a peak";
  EXPECT_GT(lv.rmsDb, -30.0);
  EXPECT_LT(lv.rmsDb, -6.0);
  EXPECT_EQ(a.rate, 44100);

  switch (KindOf(name)) {
    case Kind::Music:
      EXPECT_EQ(a.channels, 2);
      EXPECT_GE(a.Seconds(), 30.0);
      EXPECT_LE(a.Seconds(), 90.0);
      // The step from the last frame back to the first is no bigger than ordinary ones.
      EXPECT_LE(synth::LoopStep(a), synth::StepQuantile(a, 0.99));
      break;
    case Kind::Voice:
      EXPECT_GE(a.Seconds(), 0.3);
      EXPECT_LE(a.Seconds(), 1.2);
      break;
    case Kind::Effect:
      EXPECT_GE(a.Seconds(), 0.1);
      EXPECT_LE(a.Seconds(), 2.5);
      break;
  }
  if (KindOf(name) != Kind::Music) {
    // One-shots begin and end at rest, so neither end clicks.
    EXPECT_LT(std::abs(a.samples.front()), 0.01f);
    EXPECT_LT(std::abs(a.samples.back()), 0.01f);
  }
}

// Makes one test per manifest line, so a new clip is covered without a change here. GoogleTest
// allows only letters, digits and underscores in these names, hence the replaced slashes.
INSTANTIATE_TEST_SUITE_P(Catalogue, Clip, testing::ValuesIn(Manifest()),
                         [](const testing::TestParamInfo<std::string>& info) {
                           std::string n = info.param;
                           std::replace(n.begin(), n.end(), '/', '_');
                           return n;
                         });

// Strongest frequency early and late in a clip.
std::pair<double, double> FirstAndLastPitch(const synth::Audio& a) {
  std::vector<double> track = synth::PeakTrack(a, 0.04);
  // Zero marks a moment without a clear pitch and would distort the comparison.
  std::erase(track, 0.0);
  // Too short a track gives two zeros, which fail both the rising and the falling check, so a
  // silent clip cannot pass.
  if (track.size() < 4) return {0.0, 0.0};
  // Skips the outermost entries, where the attack and the fade make the pitch least reliable.
  return {track[1], track[track.size() - 2]};
}

TEST(Character, JumpRisesAndGameOverFalls) {
  const auto [jumpStart, jumpEnd] = FirstAndLastPitch(Load("SFX/Jump"));
  EXPECT_GT(jumpEnd, jumpStart * 1.5);
  const auto [overStart, overEnd] = FirstAndLastPitch(Load("SFX/Game_Over"));
  EXPECT_LT(overEnd, overStart * 0.9);
}

// Brightness is judged by the spectral centroid of the whole clip, the step up by the strongest
// frequency at the start against a later stretch.
TEST(Character, CoinIsABrightChimeSteppingUp) {
  const synth::Audio coin = Load("SFX/Coin");
  EXPECT_GT(synth::Analyse(coin, 0.0, coin.Seconds()).centroidHz, 1500.0);
  EXPECT_GT(synth::Analyse(coin, 0.1, 0.3).peakHz, synth::Analyse(coin, 0.0, 0.06).peakHz);
}

TEST(Character, SirenWailsUpAndDownAtLeastTwice) {
  const std::vector<double> track = synth::PeakTrack(Load("SFX/Siren"), 0.05);
  int turns = 0;
  int direction = 0;
  for (std::size_t i = 1; i < track.size(); ++i) {
    // Changes below 4 Hz are skipped and leave the direction alone, so jitter on a held tone is no
    // turn. The track 600, 700, 702, 650 counts one turn.
    if (track[i] == 0.0 || track[i - 1] == 0.0 || std::abs(track[i] - track[i - 1]) < 4.0) continue;
    const int d = track[i] > track[i - 1] ? 1 : -1;
    if (direction != 0 && d != direction) ++turns;
    direction = d;
  }
  // Up, down, up, down has three turns, which makes two full wails.
  EXPECT_GE(turns, 3);
}

TEST(Character, ChurchBellRingsOn) {
  const synth::Audio bell = Load("SFX/ChurchBell");
  EXPECT_GT(bell.Seconds(), 2.0);
  // Half the rate is the number of frames in half a second; times the channels it gives the
  // interleaved samples to take from the end.
  const synth::Audio tail{bell.rate, bell.channels,
                          std::vector<float>(bell.samples.end() - bell.rate / 2 * bell.channels, bell.samples.end())};
  EXPECT_GT(synth::Measure(tail).rmsDb, -45.0);  // still sounding in its last half second
}

// The girl's voice sits in a young voice's range, and the variants drawn at random are
// audibly different takes, not copies.
TEST(Character, GirlVariantsAreDistinctVoices) {
  for (const std::string stem : {"Girl_Jump_", "Girl_High_", "Girl_Damage_"}) {
    std::vector<synth::Audio> takes;
    for (int n = 0; n < 3; ++n) takes.push_back(Load("SFX/Girl/" + stem + std::to_string(n)));
    for (const synth::Audio& t : takes) {
      // The strongest frequency of the whole take stands for its pitch.
      const double pitch = synth::Analyse(t, 0.0, t.Seconds()).peakHz;
      EXPECT_GT(pitch, 300.0) << stem;
      EXPECT_LT(pitch, 1600.0) << stem;
    }
    for (int i = 0; i < 3; ++i)
      for (int j = i + 1; j < 3; ++j) {
        // Takes may differ in length, so only their common part is compared.
        const std::size_t n = std::min(takes[i].samples.size(), takes[j].samples.size());
        double dot = 0, ei = 0, ej = 0;
        for (std::size_t k = 0; k < n; ++k) {
          dot += takes[i].samples[k] * takes[j].samples[k];
          ei += takes[i].samples[k] * takes[i].samples[k];
          ej += takes[j].samples[k] * takes[j].samples[k];
        }
        // Normalised correlation: a copy gives 1 at any volume and an inverted copy -1, hence the
        // absolute value. A silent take divides zero by zero, and the resulting NaN fails the
        // comparison too.
        EXPECT_LT(std::abs(dot) / std::sqrt(ei * ej), 0.5) << stem << i << " and " << stem << j;
      }
  }
}

}  // namespace
