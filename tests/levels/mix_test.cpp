// The mix of a recorded run: every sound the game started in Level_1_1's recorded clear,
// summed the way the device mix sums them (each voice at its volume with the mix's headroom,
// then brought back up through the limiter), must never reach full scale; and every clip the
// run played must sit at its group's loudness, so a click is not lost under the music and a
// voice does not shout over it. The figures are in docs/sound.md.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/Harness.h"
#include "engine/app/InputScript.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Limiter.h"
#include "engine/audio/Loudness.h"
#include "engine/core/Engine.h"
#include "game/foundation/Remember.h"
#include "game/play/Play_Manager.h"
#include "tests/support/ReadText.h"

#ifndef GOLDLEAF_LOUDNESS_EFFECTS
#define GOLDLEAF_LOUDNESS_EFFECTS -16
#define GOLDLEAF_LOUDNESS_VOICES -16
#define GOLDLEAF_LOUDNESS_MUSIC -20
#endif

namespace {

constexpr int kRate = 44100;

using testsupport::ReadText;

// A 16-bit PCM WAV as the sound build writes it, as stereo floats.
std::vector<float> ReadStereo(const std::filesystem::path& file) {
  const std::string b = ReadText(file);
  std::vector<float> out;
  if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0) return out;
  int channels = 1;
  for (size_t at = 12; at + 8 <= b.size();) {
    std::uint32_t len = 0;
    std::memcpy(&len, b.data() + at + 4, 4);
    const std::string id = b.substr(at, 4);
    if (id == "fmt ") std::memcpy(&channels, b.data() + at + 10, 2), channels &= 0xFFFF;
    if (id == "data") {
      const size_t n = std::min<size_t>(len, b.size() - at - 8) / 2;
      for (size_t i = 0; i < n; i += static_cast<size_t>(channels)) {
        std::int16_t l = 0, r = 0;
        std::memcpy(&l, b.data() + at + 8 + i * 2, 2);
        std::memcpy(&r, b.data() + at + 8 + (i + static_cast<size_t>(channels) - 1) * 2, 2);
        out.push_back(static_cast<float>(l) / 32768.0f);
        out.push_back(static_cast<float>(r) / 32768.0f);
      }
      break;
    }
    at += 8 + len + (len & 1);
  }
  return out;
}

enum class Group { Effects, Voices, Music };
Group GroupOf(const std::string& clipPath) {
  if (clipPath.find("/BGM/") != std::string::npos) return Group::Music;
  if (clipPath.find("/SFX/Girl/") != std::string::npos) return Group::Voices;
  return Group::Effects;
}
double Target(Group g) {
  return g == Group::Music ? GOLDLEAF_LOUDNESS_MUSIC : g == Group::Voices ? GOLDLEAF_LOUDNESS_VOICES : GOLDLEAF_LOUDNESS_EFFECTS;
}

TEST(Mix, ARecordedRunNeverReachesFullScaleAndEveryClipSitsAtItsGroupsLoudness) {
  eng::Harness h;
  Remember& mem = *Remember::In();
  mem.Set("Now_Stage", "1");
  mem.Set("Now_Level", "1");
  mem.Set("Now_ClearTime_Bronze", "60");
  const std::string file = (std::filesystem::path(GOLDLEAF_TEST_DIR) / "levels/inputs/Level_1_1.txt").string();
  eng::InputScript script = eng::ParseInputScript(ReadText(file), file);
  ASSERT_TRUE(script.Ok()) << script.error;
  eng::InputScriptPlayer player;
  player.Load(script.actions);
  h.engine().AddSystem(&player);
  ASSERT_TRUE(h.LoadScene("Level_1_1"));
  Play_Manager* pm = Play_Manager::In();
  ASSERT_TRUE(h.StepUntil([&] { return pm->STATE == "Clear"; }, 90));
  h.StepSeconds(1);
  h.engine().RemoveSystem(&player);

  // Each clip once, and where each play starts.
  const auto& plays = h.engine().System<eng::AudioSystem>().Plays();
  ASSERT_GT(plays.size(), 20u);
  std::map<std::string, std::vector<float>> clips;
  const auto generated = eng::Harness::DefaultGeneratedAssets();
  for (const auto& p : plays)
    if (!clips.count(p.clipPath)) clips[p.clipPath] = ReadStereo(generated / (p.clipPath + ".wav"));
  const double end = plays.back().realTime + 3;
  std::vector<float> mix(static_cast<size_t>(end * kRate) * 2, 0.0f);
  double musicStops = end;
  for (const auto& p : plays)
    if (p.clip == "LevelCompleted") musicStops = p.realTime;  // the clear stops the music first
  for (const auto& p : plays) {
    const std::vector<float>& c = clips[p.clipPath];
    ASSERT_FALSE(c.empty()) << p.clipPath << " was not rendered";
    const size_t from = static_cast<size_t>(p.realTime * kRate) * 2;
    const size_t to = p.loop ? static_cast<size_t>(musicStops * kRate) * 2 : std::min(mix.size(), from + c.size());
    for (size_t i = from, j = static_cast<size_t>(p.startTime * kRate) * 2 % c.size(); i < to && i < mix.size(); ++i) {
      mix[i] += c[j] * p.volume * eng::kMixHeadroom;
      if (++j == c.size()) j = 0;
    }
  }

  // Brought back up, the raw sum would clip where the jumps and their voices pile up; the
  // limiter holds every sample under its ceiling.
  size_t rawOver = 0;
  for (float& s : mix) {
    s /= eng::kMixHeadroom;
    rawOver += std::abs(s) >= 1.0f ? 1 : 0;
  }
  eng::Limiter limiter(kRate, 2, eng::kMixCeilingDb);
  limiter.Process(mix.data(), mix.size() / 2);
  size_t atFullScale = 0;
  for (float s : mix) atFullScale += std::abs(s) >= 32767.0f / 32768.0f ? 1 : 0;
  EXPECT_EQ(atFullScale, 0u);
  EXPECT_LE(eng::PeakDb(mix), eng::kMixCeilingDb + 0.01);
  std::printf("mix of %zu plays over %.1f s: peak %.2f dBFS, %zu samples over full scale before the limiter, "
              "%.1f LUFS\n",
              plays.size(), end, eng::PeakDb(mix), rawOver, eng::IntegratedLoudness(mix, 2, kRate));

  // Each clip at its group's loudness: within 2 LU, or as loud as its peak lets a one-shot be.
  for (const auto& [path, c] : clips) {
    const Group g = GroupOf(path);
    const double lufs = eng::IntegratedLoudness(c, 2, kRate);
    std::printf("  %-28s %6.1f LUFS  peak %5.1f dBFS\n", path.c_str(), lufs, eng::PeakDb(c));
    EXPECT_NEAR(lufs, Target(g), 2.0) << path;
    EXPECT_LE(eng::PeakDb(c), -0.9) << path;
  }
}

}  // namespace

namespace {

// Every clip the build makes, not only those one run plays: the menu's click, the coin and the
// boss sounds sit at their group's loudness too.
TEST(Mix, EveryRenderedClipSitsAtItsGroupsLoudness) {
  const auto root = eng::Harness::DefaultGeneratedAssets() / "Sound";
  int clips = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (entry.path().extension() != ".wav") continue;
    const std::string path = "Sound/" + entry.path().lexically_relative(root).replace_extension().generic_string();
    const std::vector<float> c = ReadStereo(entry.path());
    ASSERT_FALSE(c.empty()) << path;
    EXPECT_NEAR(eng::IntegratedLoudness(c, 2, kRate), Target(GroupOf("/" + path)), 2.0) << path;
    EXPECT_LE(eng::PeakDb(c), -0.9) << path;
    ++clips;
  }
  EXPECT_GT(clips, 40);
}

}  // namespace
