// The SDL_mixer backend on SDL's dummy audio driver: a real mixer without a sound card.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "AudioTestSupport.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Api.h"

namespace {
using namespace audiotest;
using eng::AudioBackendKind;
using eng::AudioClip;
using eng::AudioSource;

class MixerTest : public AudioFixture {
 protected:
  void SetUp() override {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    AudioFixture::SetUp();
    if (!Audio().UseBackend(AudioBackendKind::Device)) GTEST_SKIP() << "no SDL audio driver here";
    obj_ = eng::CreateObject("Speaker");
    src_ = obj_->AddComponent<AudioSource>();
    jump_ = AudioClip::Load("Sound/SFX/Jump");
    long_ = AudioClip::Load("Sound/BGM/Long");
    ASSERT_TRUE(jump_ && long_);
  }
  // Mixer volumes of the channels that are sounding, in channel order.
  static std::vector<int> ChannelLevels() {
    std::vector<int> out;
    for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch)
      if (Mix_Playing(ch)) out.push_back(Mix_Volume(ch, -1));
    return out;
  }

  eng::GameObject* obj_ = nullptr;
  AudioSource* src_ = nullptr;
  std::shared_ptr<AudioClip> jump_, long_;
};

TEST_F(MixerTest, OneShotsOverlapOnChannelsOfTheirOwn) {
  src_->SetVolume(0.5f);
  for (int i = 0; i < 40; ++i) src_->PlayOneShot(long_);  // more than the first allocation
  EXPECT_EQ(Mix_Playing(-1), 40);
  EXPECT_EQ(ChannelLevels(), std::vector<int>(40, 64));
  src_->SetVolume(1);
  EXPECT_EQ(ChannelLevels(), std::vector<int>(40, 128));
  src_->Stop();
  EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(MixerTest, TimingIsTheSilentBackendsTiming) {
  src_->SetClip(jump_);
  src_->Play();
  H().StepFrames(29);
  EXPECT_TRUE(src_->IsPlaying());
  H().StepFrames(1);
  EXPECT_FALSE(src_->IsPlaying());
}

TEST_F(MixerTest, AnEndedSoundKeepsItsChannelUntilTheDeviceHasPlayedIt) {
  // Frames here run far faster than real time: the device is still sounding the clip
  // when its length has passed on the frame clock, and a new sound must not cut it.
  src_->PlayOneShot(long_);
  H().StepFrames(181);
  EXPECT_EQ(src_->SoundingCount(), 0);
  src_->PlayOneShot(jump_);
  EXPECT_EQ(Mix_Playing(-1), 2);
}

TEST_F(MixerTest, ALoopFromAPositionKeepsLoopingOnTheDevice) {
  src_->SetClip(jump_);
  src_->Play();
  src_->SetTime(0.3f);
  src_->SetLoop(true);
  EXPECT_EQ(ChannelLevels().size(), 1u);
  H().StepFrames(90);
  EXPECT_TRUE(src_->IsPlaying());
  EXPECT_NEAR(src_->Time(), 0.3f, 1e-4);
  EXPECT_EQ(Mix_Playing(-1), 1);
  src_->Stop();
  EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(MixerTest, PauseHoldsTheChannelsAndUnPauseResumesThem) {
  src_->SetClip(long_);
  src_->SetLoop(true);
  src_->Play();
  Audio().Pause();
  EXPECT_EQ(Mix_Paused(-1), 1);
  src_->PlayOneShot(jump_);  // starts on the device only on the way back
  EXPECT_EQ(Mix_Playing(-1), 1);
  src_->SetTime(1.0f);  // a jump while paused must not unpause the channel
  EXPECT_EQ(Mix_Playing(-1) - Mix_Paused(-1), 0);
  Audio().UnPause();
  EXPECT_EQ(Mix_Playing(-1), 2);
  EXPECT_EQ(Mix_Paused(-1), 0);
}

TEST_F(MixerTest, SwitchingBackendCarriesOnWhatIsSounding) {
  src_->SetClip(long_);
  src_->SetLoop(true);
  src_->Play();
  H().StepFrames(6);
  ASSERT_TRUE(Audio().UseBackend(AudioBackendKind::Silent));
  EXPECT_TRUE(src_->IsPlaying());
  ASSERT_TRUE(Audio().UseBackend(AudioBackendKind::Device));
  EXPECT_EQ(Mix_Playing(-1), 1);
  EXPECT_NEAR(src_->Time(), 0.1f, 1e-4);
}

TEST_F(MixerTest, LongTracksAreDecodedWhilePlayingWithTheSamplesDecodingGives) {
  // Over the size that is decoded only to play: at the device's rate, and at another.
  int rate = 0, channels = 0;
  Uint16 format = 0;
  ASSERT_NE(Mix_QuerySpec(&rate, &format, &channels), 0);
  WriteFile(Assets() / "Sound/BGM/Same.wav",
            WavBytes(static_cast<std::uint32_t>(8 * rate), static_cast<std::uint32_t>(rate), 2));
  WriteFile(Assets() / "Sound/BGM/Other.wav", WavBytes(16 * 22050, 22050, 2));
  auto playingChunk = [] {
    for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch)
      if (Mix_Playing(ch)) return Mix_GetChunk(ch);
    return static_cast<Mix_Chunk*>(nullptr);
  };
  for (const char* name : {"Same", "Other"}) {
    SCOPED_TRACE(name);
    const auto clip = AudioClip::Load(std::string("Sound/BGM/") + name);
    ASSERT_TRUE(clip);
    Mix_Chunk* decoded = Mix_LoadWAV((Assets() / "Sound/BGM" / (std::string(name) + ".wav")).string().c_str());
    ASSERT_NE(decoded, nullptr);
    // Played, let go once silent for a while, and played again from its file.
    for (int round = 0; round < 2; ++round) {
      src_->SetClip(clip);
      src_->Play();
      Mix_Chunk* playing = playingChunk();
      ASSERT_NE(playing, nullptr) << "round " << round;
      ASSERT_EQ(playing->alen, decoded->alen);
      EXPECT_EQ(std::memcmp(playing->abuf, decoded->abuf, decoded->alen), 0) << "round " << round;
      src_->Stop();
      H().StepFrames(700);
    }
    Mix_FreeChunk(decoded);
  }
}

}  // namespace
