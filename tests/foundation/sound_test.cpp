// The sound manager on the silent audio backend: names, overlap, music and the sound option.
#include <gtest/gtest.h>

#include <unistd.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "game/foundation/Sound_Manager.h"
#include "game/persistence/Data_Manager.h"
#include "tests/audio/AudioTestSupport.h"

namespace {

namespace fs = std::filesystem;

class Sound : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running side by side apart, and the counter separates the
    // tests within one process, so no two share a folder.
    static int n = 0;
    root_ = fs::temp_directory_path() / ("goldleaf-sound-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    // Clears what an earlier run with the same process id may have left, which would otherwise
    // upset the clip counts.
    fs::remove_all(root_);
    for (const char* sfx : {"Jump", "Coin", "Girl/Girl_Kono", "BossCat/BossCat_Jump"})
      audiotest::WriteFile(root_ / "assets/Sound/SFX" / (std::string(sfx) + ".wav"), audiotest::WavOfSeconds(0.5));
    for (const char* bgm : {"MainMenu", "Stage_1"})
      audiotest::WriteFile(root_ / "assets/Sound/BGM" / (std::string(bgm) + ".wav"), audiotest::WavOfSeconds(4));
    audiotest::WriteFile(root_ / "assets/Sound/Voice/Hello.wav", audiotest::WavOfSeconds(0.4));
  }
  // Runs after SetUp has written the clips, since the manager preloads them from this folder.
  // Tests call it before S() or Audio(), which need the engine it builds.
  void Boot() {
    eng::Harness::Options o;
    o.assetsDir = root_ / "assets";
    h_ = std::make_unique<eng::Harness>(o);
  }
  void TearDown() override {
    // The engine goes first, so it is gone before its asset folder is deleted.
    h_.reset();
    fs::remove_all(root_);
  }
  eng::AudioSystem& Audio() { return eng::Engine::Current().System<eng::AudioSystem>(); }
  // The first call creates the manager, which is why some tests have a bare S() before they step a
  // frame.
  Sound_Manager& S() { return *Sound_Manager::In(); }

  fs::path root_;
  std::unique_ptr<eng::Harness> h_;
};

TEST_F(Sound, CreationPreloadsBothLibrariesAndAddsThreePlayersInOrder) {
  Boot();
  Sound_Manager& s = S();
  // Matches the four effect files and two music files from SetUp. The voice clip is counted in
  // neither list.
  EXPECT_EQ(s.SFX_List.size(), 4u);
  EXPECT_EQ(s.BGM_List.size(), 2u);
  auto players = s.gameObject().GetComponents<eng::AudioSource>();
  ASSERT_EQ(players.size(), 3u);
  EXPECT_EQ(players[0], s.BGM_Audio.Get());
  EXPECT_EQ(players[1], s.Voice_Audio.Get());
  EXPECT_EQ(players[2], s.Sound_Audio.Get());
  EXPECT_EQ(s.State, BGM_State::On);
}

TEST_F(Sound, EffectNamesLoseEverythingUpToTheirLastSlash) {
  Boot();
  // The folder part need not match the one on disk: "Gril/Girl_Kono" is looked up as "Girl_Kono"
  // and plays.
  S().Play("Gril/Girl_Kono");
  S().Play("a/b/BossCat/BossCat_Jump");
  S().Play("Girl/");     // the empty name: nothing
  S().Play("NoSuchOne");  // silent no-op
  EXPECT_EQ(Audio().CountPlays("Girl_Kono"), 1);
  EXPECT_EQ(Audio().CountPlays("BossCat_Jump"), 1);
  EXPECT_EQ(Audio().Plays().size(), 2u);
}

TEST_F(Sound, AnEffectAskedForAgainWhileSoundingOverlaps) {
  Boot();
  S().Play("Jump");
  h_->StepFrames(5);
  S().Play("Jump");
  // Five frames are about 0.08 s of a 0.5 s clip, so the first play is still sounding when the
  // second starts.
  EXPECT_EQ(S().Sound_Audio->SoundingCount(), 2);
}

TEST_F(Sound, AFreshSaveMeansSoundOnAndTheOptionIsWritten) {
  Boot();
  S();
  h_->StepFrames(1);
  EXPECT_EQ(Data_Manager::In()->Get_CurrentDATA("Option_SoundVolume"), "1");
  EXPECT_FLOAT_EQ(S().Sound_Audio->Volume(), 1.0f);
}

TEST_F(Sound, WithTheSoundOptionOffMusicStartsSilentAndEffectsStaySilent) {
  Boot();
  // The option is stored before S() creates the manager, so the manager starts with sound already
  // off.
  Data_Manager::In()->Set_currentDATA("Option_SoundVolume", "0");
  S();
  h_->StepFrames(1);
  S().BGM("MainMenu", 0);
  EXPECT_FLOAT_EQ(S().BGM_Audio->Volume(), 0.0f);
  EXPECT_FLOAT_EQ(S().Sound_Audio->Volume(), 0.0f);
  EXPECT_FLOAT_EQ(S().Voice_Audio->Volume(), 0.0f);
  EXPECT_TRUE(S().BGM_Audio->IsPlaying());
}

TEST_F(Sound, MusicAskedForDuringAFadeStopsTheFadeAndStartsAtFullLevel) {
  Boot();
  S();
  h_->StepFrames(1);
  S().BGM("Stage_1", 0);
  S().Fade_BGM(0, 1);
  h_->StepSeconds(0.5f);
  EXPECT_LT(S().BGM_Audio->Volume(), 0.5f);
  S().BGM("MainMenu", 0);
  EXPECT_FLOAT_EQ(S().BGM_Audio->Volume(), 1.0f);
  // Together with the 0.5 s before, this makes 1.1 s and passes the end of the 1 s fade. A fade
  // still running would have taken the volume to 0.
  h_->StepSeconds(0.6f);
  EXPECT_FLOAT_EQ(S().BGM_Audio->Volume(), 1.0f);
  EXPECT_EQ(S().BGM_Audio->Clip()->Name(), "MainMenu");
  EXPECT_TRUE(S().BGM_Audio->Loop());
}

TEST_F(Sound, AnUnknownTrackDuringAFadeChangesNothing) {
  Boot();
  S();
  h_->StepFrames(1);
  S().BGM("Stage_1", 1.5f);
  EXPECT_NEAR(S().BGM_Audio->Time(), 1.5f, 1e-3);
  S().Fade_BGM(0, 1);
  // An unknown name is dropped before it touches the fade or the clip, unlike a known one, which
  // stops the fade. The old fade therefore reaches 0 within the 1.1 s below.
  S().BGM("Nope", 0);
  h_->StepSeconds(1.1f);
  EXPECT_FLOAT_EQ(S().BGM_Audio->Volume(), 0.0f);
  EXPECT_EQ(S().BGM_Audio->Clip()->Name(), "Stage_1");
  EXPECT_TRUE(S().BGM_Audio->IsPlaying());  // music keeps playing at volume 0
}

TEST_F(Sound, SetVolumeByTypeStopAndVoices) {
  Boot();
  S().Set_Volume("SFX", 0.25f);
  EXPECT_FLOAT_EQ(S().Sound_Audio->Volume(), 0.25f);
  EXPECT_FLOAT_EQ(S().BGM_Audio->Volume(), 1.0f);
  S().Set_Volume("sfx", 0.5f);  // case matters: anything else means all three
  EXPECT_FLOAT_EQ(S().BGM_Audio->Volume(), 0.5f);
  EXPECT_FLOAT_EQ(S().Voice_Audio->Volume(), 0.5f);
  // Only asks whether the clip exists; the voice player stays idle until Voice is called.
  EXPECT_TRUE(S().isVoice("Hello"));
  EXPECT_FALSE(S().Voice_Audio->IsPlaying());
  EXPECT_FALSE(S().isVoice("Nobody"));
  S().Voice("Hello");
  EXPECT_TRUE(S().Voice_Audio->IsPlaying());
  S().BGM("Stage_1", 0);
  S().Play("Jump");
  S().Stop();
  EXPECT_FALSE(S().BGM_Audio->IsPlaying());
  EXPECT_FALSE(S().Voice_Audio->IsPlaying());
  EXPECT_EQ(S().Sound_Audio->SoundingCount(), 0);
}

TEST_F(Sound, PlayWaitPlaysAfterItsDelay) {
  Boot();
  S().Play_Wait("Coin", 0.5f);
  // The checks stand on both sides of the 0.5 s delay: nothing after 0.45 s, one play after 0.55
  // s.
  h_->StepSeconds(0.45f);
  EXPECT_EQ(Audio().CountPlays("Coin"), 0);
  h_->StepSeconds(0.1f);
  EXPECT_EQ(Audio().CountPlays("Coin"), 1);
}

}  // namespace
