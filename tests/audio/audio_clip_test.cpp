// Clips by resource path: where they are found, what they are called, how long they are,
// and that each path is read once.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "AudioTestSupport.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Api.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"

namespace {
using namespace audiotest;
using eng::AudioClip;

// Looks clips up in the small assets tree that AudioFixture writes for each test, with an assets
// root and a generated root. Load takes a path without extension, times the file and keeps the
// clip in the audio system's cache; LoadAll lists a folder through the same cache. A path that
// leads nowhere fails silently, while a file that cannot be read as a clip is reported once. The
// last tests reach clips through scene data and hold one after the engine is gone.
class ClipTest : public AudioFixture {};

TEST_F(ClipTest, FoundByPathInEveryRootWithItsNameAndLength) {
  struct Case {
    const char* path;
    const char* name;
    double length;
    bool inGenerated;
  };
  const Case cases[] = {
      {"Sound/SFX/Jump", "Jump", kJump, false},
      {"Sound/SFX/Girl/Girl_Dame", "Girl_Dame", kDame, false},
      {"Sound/BGM/Stage_1", "Stage_1", kStage, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const auto clip = AudioClip::Load(c.path);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Name(), c.name);
    EXPECT_EQ(clip->Path(), c.path);
    EXPECT_NEAR(clip->Length(), c.length, 1e-6);
    // The file found must lie in the root that holds it, which for Stage_1 is the generated one.
    EXPECT_EQ(clip->File(), (c.inGenerated ? Generated() : Assets()) / (std::string(c.path) + ".wav"));
  }
}

TEST_F(ClipTest, AnOggClipIsFoundToo) {
  // Header pages and a last page: enough for the silent backend to time it.
  WriteFile(Assets() / "Sound/SFX/Coin.ogg", Page(5, 0, VorbisId(1, 8000)) + Page(5, 8000, Bytes(40)));
  const auto clip = AudioClip::Load("Sound/SFX/Coin");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->Name(), "Coin");
  // The last page's granule position is the number of samples up to its end: 8000 samples at 8000
  // a second are 1 s, with no real audio in the file.
  EXPECT_NEAR(clip->Length(), 1.0, 1e-9);
}

TEST_F(ClipTest, EachPathLoadsOnce) {
  const auto first = AudioClip::Load("Sound/SFX/Jump");
  ASSERT_TRUE(first);
  // With the file gone, only the cache can answer the second Load.
  fs::remove(Assets() / "Sound/SFX/Jump.wav");
  EXPECT_EQ(AudioClip::Load("Sound/SFX/Jump"), first);
  EXPECT_EQ(Audio().LoadedClipCount(), 1u);
}

TEST_F(ClipTest, AMissingClipIsNothingAndSaysNothing) {
  eng::Log::ClearCapture();
  // Jump.wav exists, yet two of these paths lead to it and are refused: one goes through "..", the
  // other carries the extension.
  for (const char* path :
       {"Sound/SFX/Nope", "Sound/SFX/Notes", "Sound/SFX/", "", "Sound/../Sound/SFX/Jump", "Sound/SFX/Jump.wav"}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(AudioClip::Load(path));
  }
  EXPECT_TRUE(eng::Log::Captured().empty());
  // Not remembered as missing: a clip that appears later is found.
  WriteFile(Assets() / "Sound/SFX/Nope.wav", WavOfSeconds(0.1));
  EXPECT_TRUE(AudioClip::Load("Sound/SFX/Nope"));
}

TEST_F(ClipTest, ABrokenFileIsNothingAndReportedOnce) {
  eng::Log::ClearCapture();
  EXPECT_FALSE(AudioClip::Load("Sound/SFX/Broken"));
  EXPECT_FALSE(AudioClip::Load("Sound/SFX/Broken"));
  const std::string line =
      "Audio: " + (Assets() / "Sound/SFX/Broken.wav").generic_string() + " is not a playable WAV or Ogg clip";
  EXPECT_TRUE(eng::Log::ContainsError(line));
  // Two loads, one line: unlike a missing path, a broken file must not fill the log each time it
  // is asked for.
  EXPECT_EQ(eng::Log::CountPrefix("Audio: "), 1);
}

TEST_F(ClipTest, ListingAFolderIsRecursiveSortedAndOnlyClips) {
  const auto names = [](const std::vector<std::shared_ptr<AudioClip>>& clips) {
    std::vector<std::string> out;
    for (const auto& c : clips) out.push_back(c->Path());
    return out;
  };
  // The order is by full path, so the Girl folder comes before Jump. Notes.txt and Broken.wav lie
  // in the same folder and are left out.
  EXPECT_EQ(names(AudioClip::LoadAll("Sound/SFX")),
            (std::vector<std::string>{"Sound/SFX/Girl/Girl_Dame", "Sound/SFX/Jump"}));
  // Both roots, merged into one order.
  EXPECT_EQ(names(AudioClip::LoadAll("Sound/BGM/")), (std::vector<std::string>{"Sound/BGM/Long", "Sound/BGM/Stage_1"}));
  EXPECT_TRUE(AudioClip::LoadAll("Sound/Voice").empty());
  // The listing goes through the cache.
  EXPECT_EQ(AudioClip::LoadAll("Sound/SFX").back(), AudioClip::Load("Sound/SFX/Jump"));
}

TEST_F(ClipTest, SceneDataNamesClipsByPath) {
  // nlohmann reads a braced list of pairs that each start with a string as an object, and other
  // lists as arrays, so the depth of the braces matters here.
  const nlohmann::json scene = {
      {"objects",
       {{{"name", "Music"},
         {"components", {{{"type", "AudioSource"}, {"Clip", "Sound/BGM/Stage_1"}, {"Volume", 0.5}, {"Loop", true}}}}},
        {{"name", "Quiet"}, {"components", {{{"type", "AudioSource"}, {"Clip", nullptr}, {"Volume", 3}}}}}}}};
  ASSERT_TRUE(H().engine().Scenes().LoadFromJson("Audio", scene));
  auto* music = eng::FindObject("Music")->GetComponent<eng::AudioSource>();
  ASSERT_TRUE(music);
  EXPECT_EQ(music->Clip(), AudioClip::Load("Sound/BGM/Stage_1"));
  EXPECT_FLOAT_EQ(music->Volume(), 0.5f);
  EXPECT_TRUE(music->Loop());
  auto* quiet = eng::FindObject("Quiet")->GetComponent<eng::AudioSource>();
  // A null clip is allowed and means none, whereas a path that cannot be found makes the scene
  // fail to load, as shown below.
  EXPECT_FALSE(quiet->Clip());
  EXPECT_FLOAT_EQ(quiet->Volume(), 1) << "kept inside 0..1";

  eng::Log::ClearCapture();
  const nlohmann::json bad = {
      {"objects", {{{"name", "Music"}, {"components", {{{"type", "AudioSource"}, {"Clip", "Sound/BGM/Nope"}}}}}}}};
  EXPECT_FALSE(H().engine().Scenes().LoadFromJson("Bad", bad));
  bool named = false;
  // One line must hold both the member's name and the path, so that the message leads to the entry
  // in the scene.
  for (const auto& l : eng::Log::Captured())
    named = named || (l.text.find("Clip") != std::string::npos && l.text.find("Sound/BGM/Nope") != std::string::npos);
  EXPECT_TRUE(named);
}

TEST_F(ClipTest, AClipHeldPastTheEngineStaysValid) {
  auto clip = AudioClip::Load("Sound/SFX/Jump");
  // The clip is shared, so it lives on here; its name and length must not depend on the audio
  // system that loaded it.
  harness_.reset();
  EXPECT_EQ(clip->Name(), "Jump");
  EXPECT_NEAR(clip->Length(), kJump, 1e-6);
}

}  // namespace
