// Playback on the silent backend, stepped frame by frame at 1/60 s.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "AudioTestSupport.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTween.h"
#include "engine/core/Api.h"
#include "engine/core/Time.h"

namespace {
using namespace audiotest;
using eng::AudioClip;
using eng::AudioSource;

// Plays clips through an AudioSource, steps the engine a known number of frames and checks what
// still sounds. The silent backend keeps time by frames, so a 0.5 s clip ends after exactly 30 of
// them without a sound device. A source has one main clip, ruled by Play, SetTime and SetLoop, and
// lays one-shots over it. The AudioSystem knows the voices that sound now (Sounding) and keeps a
// record of the starts (Plays), and the tests compare both with what the source says.
constexpr float kFrame = 1.0f / 60.0f;

class PlaybackTest : public AudioFixture {
 protected:
  // The base set-up must come first: it writes the clips and boots the engine on which the loading
  // and the new object depend.
  void SetUp() override {
    AudioFixture::SetUp();
    // The frame counts in these tests hold only for the silent backend, so another one stops the
    // test at once.
    ASSERT_EQ(Audio().Backend(), eng::AudioBackendKind::Silent);
    jump_ = AudioClip::Load("Sound/SFX/Jump");
    dame_ = AudioClip::Load("Sound/SFX/Girl/Girl_Dame");
    stage_ = AudioClip::Load("Sound/BGM/Stage_1");
    ASSERT_TRUE(jump_ && dame_ && stage_);
    obj_ = eng::CreateObject("Player");
    src_ = obj_->AddComponent<AudioSource>();
  }
  // Counts the voices of one clip by name, over all sources. The const_cast is there because
  // Audio() is not const; nothing is changed through it.
  int Sounding(const char* clip) const {
    int n = 0;
    for (const auto& v : const_cast<PlaybackTest*>(this)->Audio().Sounding()) n += v.clip == clip;
    return n;
  }

  std::shared_ptr<AudioClip> jump_, dame_, stage_;
  // The engine owns the object and its component. Both pointers are dead once a test has destroyed
  // obj_.
  eng::GameObject* obj_ = nullptr;
  AudioSource* src_ = nullptr;
};

TEST_F(PlaybackTest, AClipPlaysForItsLengthThenStops) {
  src_->SetClip(jump_);
  H().StepFrames(3);  // starting mid-run changes nothing
  src_->Play();
  EXPECT_TRUE(src_->IsPlaying());
  EXPECT_FLOAT_EQ(src_->Time(), 0);
  H().StepFrames(12);
  EXPECT_NEAR(src_->Time(), 12 * kFrame, 1e-5);
  H().StepFrames(17);
  EXPECT_TRUE(src_->IsPlaying()) << "29 frames are less than 0.5 s";
  H().StepFrames(1);
  EXPECT_FALSE(src_->IsPlaying());
  EXPECT_EQ(src_->SoundingCount(), 0);
  // The position goes back to 0 at the end; it does not stay at 0.5.
  EXPECT_FLOAT_EQ(src_->Time(), 0);
  EXPECT_TRUE(Audio().Sounding().empty());
}

TEST_F(PlaybackTest, TimingFollowsRealFramesNotTheTimeScale) {
  src_->SetClip(jump_);
  src_->Play();
  eng::Time::SetScale(0);  // a pause menu: the music goes on
  // With the scale at 0 no game time passes, yet these 30 frames still use up the clip's 0.5 s.
  H().StepFrames(30);
  EXPECT_FALSE(src_->IsPlaying());
}

TEST_F(PlaybackTest, OneShotsOverlapEachOtherAndTheClip) {
  src_->SetClip(stage_);
  src_->SetLoop(true);
  src_->Play();
  src_->PlayOneShot(jump_);
  H().StepFrames(10);
  src_->PlayOneShot(jump_);
  src_->PlayOneShot(dame_);
  EXPECT_EQ(Sounding("Jump"), 2);
  // The looping stage music, two jumps and Girl_Dame.
  EXPECT_EQ(src_->SoundingCount(), 4);
  EXPECT_TRUE(src_->IsPlaying());

  src_->Play();  // restarting the clip leaves the one-shots alone
  EXPECT_EQ(src_->SoundingCount(), 4);
  EXPECT_NEAR(src_->Time(), 0, 1e-6);

  H().StepFrames(15);  // Girl_Dame's 0.25 s are over
  EXPECT_EQ(Sounding("Girl_Dame"), 0);
  EXPECT_EQ(Sounding("Jump"), 2);
  H().StepFrames(5);  // the first jump's 0.5 s are over, the second goes on
  EXPECT_EQ(Sounding("Jump"), 1);
  // Frame 40 of the run: the second jump began in frame 10 and has had its 30 frames. Only the
  // looping music is left.
  H().StepFrames(10);
  EXPECT_EQ(Sounding("Jump"), 0);
  EXPECT_EQ(src_->SoundingCount(), 1);
  EXPECT_TRUE(src_->IsPlaying());
}

TEST_F(PlaybackTest, AOneShotDoesNotCountAsPlayingTheClip) {
  src_->PlayOneShot(jump_);
  // IsPlaying speaks of the main clip alone, while SoundingCount includes the one-shots.
  EXPECT_FALSE(src_->IsPlaying());
  EXPECT_EQ(src_->SoundingCount(), 1);
}

TEST_F(PlaybackTest, ALoopWrapsAndKeepsGoing) {
  src_->SetClip(jump_);
  src_->SetLoop(true);
  src_->Play();
  // 45 frames are 0.75 s: one whole pass of 0.5 s and 0.25 s of the next.
  H().StepFrames(45);
  EXPECT_TRUE(src_->IsPlaying());
  EXPECT_NEAR(src_->Time(), 0.25, 1e-5);
  // 60 s are 120 whole passes, so the position must come back to 0.25. The wider tolerance leaves
  // room for rounding over 3600 frames.
  H().StepSeconds(60);
  EXPECT_TRUE(src_->IsPlaying());
  EXPECT_NEAR(src_->Time(), 0.25, 1e-4);
}

TEST_F(PlaybackTest, PlaybackStartsFromAPosition) {
  // The position can be set before the start or on a clip that is already playing. The second
  // order sets the loop last, so the jump happens while looping is still off.
  enum class Order { TimeThenPlay, PlayThenTimeThenLoop };
  struct Case {
    const char* name;
    Order order;
    bool loop;
    float start;
    int frames;
    bool playing;
    float time;
  };
  // Worked from the 0.5 s clip: a loop from 0.3 reaches 0.3 + 15/60 = 0.55 and wraps to 0.05. A
  // start at 0.8 wraps to 0.3, and 6 frames later stands at 0.4. Played once from 0.3, the clip
  // has 12 frames left and is over on the 12th.
  const Case cases[] = {
      {"set while stopped, looping", Order::TimeThenPlay, true, 0.3f, 15, true, 0.05f},
      {"set while stopped, once", Order::TimeThenPlay, false, 0.3f, 11, true, 0.3f + 11 * kFrame},
      {"once from 0.3 ends 0.2 s later", Order::TimeThenPlay, false, 0.3f, 12, false, 0},
      {"a start past the end of a loop wraps", Order::TimeThenPlay, true, 0.8f, 6, true, 0.4f},
      {"play, jump, then loop (music switch)", Order::PlayThenTimeThenLoop, true, 0.3f, 15, true, 0.05f},
      {"a jump past the end of a one-off ends it", Order::PlayThenTimeThenLoop, false, 0.6f, 0, false, 0},
      {"negative counts as 0", Order::TimeThenPlay, true, -2.0f, 6, true, 0.1f},
      {"NaN counts as 0", Order::TimeThenPlay, true, std::numeric_limits<float>::quiet_NaN(), 6, true, 0.1f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one source, so Stop ends what the last one left playing and clears its
    // position.
    src_->Stop();
    src_->SetClip(jump_);
    if (c.order == Order::TimeThenPlay) {
      src_->SetLoop(c.loop);
      src_->SetTime(c.start);
      src_->Play();
    } else {
      // The case before may have left looping on, and this order needs it off until the jump is
      // made.
      src_->SetLoop(false);
      src_->Play();
      src_->SetTime(c.start);
      src_->SetLoop(c.loop);
    }
    // This may be 0 frames: a one-off moved past its end must be over at once, without a step.
    H().StepFrames(c.frames);
    EXPECT_EQ(src_->IsPlaying(), c.playing);
    EXPECT_NEAR(src_->Time(), c.time, 1e-4);
  }
}

TEST_F(PlaybackTest, ALoopSwitchedOffEndsAtTheNextEndOfTheClip) {
  src_->SetClip(jump_);
  src_->SetLoop(true);
  src_->Play();
  H().StepFrames(36);  // 0.6 s: 0.1 s into the second pass
  // The end is that of the pass now playing. Measured from the first start, 0.6 s would already be
  // past a 0.5 s clip and the sound would break off here.
  src_->SetLoop(false);
  EXPECT_NEAR(src_->Time(), 0.1, 1e-5);
  // 36 + 23 = 59 frames, one short of the end of the second pass at 1.0 s.
  H().StepFrames(23);
  EXPECT_TRUE(src_->IsPlaying());
  H().StepFrames(1);
  EXPECT_FALSE(src_->IsPlaying());
}

TEST_F(PlaybackTest, VolumeScalesEverythingTheSourceSounds) {
  src_->SetVolume(0.5f);
  src_->SetClip(stage_);
  src_->Play();
  src_->PlayOneShot(jump_, 0.5f);
  src_->PlayOneShot(dame_, 4.0f);  // capped at full
  // Returns the first voice with that clip name, or -1, which no real volume can be, if there is
  // none.
  auto volumeOf = [&](const char* clip) {
    for (const auto& v : Audio().Sounding())
      if (v.clip == clip) return v.volume;
    return -1.0f;
  };
  EXPECT_FLOAT_EQ(volumeOf("Stage_1"), 0.5f);
  // A one-shot's own volume multiplies the source's: 0.5 x 0.5. The factor is kept, which is why
  // the same voice goes to 0.4 when the source is set to 0.8.
  EXPECT_FLOAT_EQ(volumeOf("Jump"), 0.25f);
  // The cap is on the product, 0.5 x 4 = 2 cut to 1. Cutting the factor first would give 0.5.
  EXPECT_FLOAT_EQ(volumeOf("Girl_Dame"), 1.0f);
  src_->SetVolume(0.8f);  // applies at once to what is sounding
  EXPECT_FLOAT_EQ(volumeOf("Stage_1"), 0.8f);
  EXPECT_FLOAT_EQ(volumeOf("Jump"), 0.4f);
  src_->SetVolume(0);
  EXPECT_FLOAT_EQ(volumeOf("Jump"), 0);
  EXPECT_TRUE(src_->IsPlaying()) << "silent is not stopped";
}

TEST_F(PlaybackTest, VolumeIsKeptBetweenZeroAndOne) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    float given, kept;
    // The mixer counts from 0 to 128, so 0.25 becomes 32.
    int mixer;
  } cases[] = {{0.25f, 0.25f, 32}, {1.5f, 1, 128}, {-0.2f, 0, 0}, {nan, 0, 0}, {0.5f, 0.5f, 64}, {1, 1, 128}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    src_->SetVolume(c.given);
    EXPECT_FLOAT_EQ(src_->Volume(), c.kept);
    // MixerLevel gets the raw value and not the one the source kept, so it has to hold the range
    // by itself, NaN included.
    EXPECT_EQ(eng::AudioSystem::MixerLevel(c.given), c.mixer);
  }
}

TEST_F(PlaybackTest, StopEndsTheClipAndEveryOneShot) {
  src_->SetClip(jump_);
  src_->SetLoop(true);
  src_->SetTime(0.2f);
  src_->Play();
  src_->PlayOneShot(dame_);
  src_->PlayOneShot(jump_);
  H().StepFrames(5);
  src_->Stop();
  EXPECT_FALSE(src_->IsPlaying());
  EXPECT_EQ(src_->SoundingCount(), 0);
  EXPECT_FLOAT_EQ(src_->Time(), 0);
  // Stop also forgets the 0.2 s set before the first Play; otherwise 3 frames would lead to 0.25
  // and not 0.05.
  src_->Play();  // from the start again
  H().StepFrames(3);
  EXPECT_NEAR(src_->Time(), 3 * kFrame, 1e-5);
}

TEST_F(PlaybackTest, AnotherClipStopsTheClipButNotTheOneShots) {
  src_->SetClip(stage_);
  src_->Play();
  src_->PlayOneShot(jump_);
  src_->SetClip(stage_);  // the same clip: nothing changes
  EXPECT_TRUE(src_->IsPlaying());
  src_->SetClip(dame_);
  // A new clip is only put in place; it needs its own Play.
  EXPECT_FALSE(src_->IsPlaying());
  EXPECT_EQ(Sounding("Jump"), 1);
  EXPECT_EQ(Sounding("Stage_1"), 0);
}

TEST_F(PlaybackTest, ASourceThatIsSwitchedOffFallsSilent) {
  enum class Way { Disable, Hide, Destroy };
  for (Way way : {Way::Disable, Way::Hide, Way::Destroy}) {
    SCOPED_TRACE(static_cast<int>(way));
    auto* obj = eng::CreateObject("Speaker");
    auto* src = obj->AddComponent<AudioSource>();
    src->SetClip(stage_);
    src->SetLoop(true);
    src->Play();
    src->PlayOneShot(jump_);
    H().StepFrames(1);
    if (way == Way::Disable) src->SetEnabled(false);
    if (way == Way::Hide) obj->SetActive(false);
    if (way == Way::Destroy) eng::Destroy(obj);
    // The check comes one frame after the switch, so a voice need not end within the call itself.
    H().StepFrames(1);
    EXPECT_TRUE(Audio().Sounding().empty());
    // After Destroy src no longer points to a live component, so only the other two ways can be
    // asked to play again.
    if (way != Way::Destroy) {
      const size_t plays = Audio().Plays().size();
      src->Play();  // a switched-off source does not play
      src->PlayOneShot(jump_);
      EXPECT_FALSE(src->IsPlaying());
      // The attempts are not even recorded, so Plays lists only what really started.
      EXPECT_EQ(Audio().Plays().size(), plays);
      eng::Destroy(obj);
      H().StepFrames(1);
    }
  }
}

TEST_F(PlaybackTest, NothingToPlayIsNoFailure) {
  src_->Play();
  src_->PlayOneShot(nullptr);
  EXPECT_FALSE(src_->IsPlaying());
  EXPECT_TRUE(Audio().Plays().empty());
  // An empty clip ends as it starts.
  WriteFile(Assets() / "Sound/SFX/Empty.wav", WavBytes(0));
  src_->SetClip(AudioClip::Load("Sound/SFX/Empty"));
  ASSERT_TRUE(src_->Clip());
  // Looping is the hard case: no position can be wrapped into a length of 0, so even a loop has to
  // end at once.
  src_->SetLoop(true);
  src_->Play();
  EXPECT_FALSE(src_->IsPlaying());
  H().StepFrames(2);
  // The empty clip still counts as a start, and the two calls without a clip do not. It stays at
  // one after two frames, so the loop does not start again.
  EXPECT_EQ(Audio().Plays().size(), 1u);
}

TEST_F(PlaybackTest, VolumeTweenFadesWithTheDefaultEase) {
  src_->SetClip(stage_);
  src_->SetLoop(true);
  src_->Play();
  auto fade = eng::Tweens::Volume(*src_, 0, 1);
  H().StepFrames(30);
  // OutQuad has covered 1 - 0.5 x 0.5 = 0.75 of the way at half time, so a fade from 1 to 0 stands
  // at 0.25.
  EXPECT_NEAR(src_->Volume(), 0.25f, 1e-3) << "OutQuad at half time: 1 - 0.75";
  EXPECT_NEAR(Audio().Sounding().front().volume, src_->Volume(), 1e-6);
  // The limit is in seconds and a little over the fade's length, so a fade that never ends fails
  // here and does not hang.
  ASSERT_TRUE(H().StepUntil([&] { return !fade.Active(); }, 1.1f));
  EXPECT_FLOAT_EQ(src_->Volume(), 0);
  EXPECT_TRUE(src_->IsPlaying()) << "faded out, still playing";
  src_->SetVolume(0.2f);
  eng::Tweens::Volume(*src_, 1, 0.5f).SetEase(eng::Ease::Linear);
  H().StepFrames(15);
  // 15 of 30 frames are half the way from 0.2 to 1: 0.2 + 0.4 = 0.6.
  EXPECT_NEAR(src_->Volume(), 0.6f, 1e-3) << "from the value when it began";
}

TEST_F(PlaybackTest, KillingTheSourcesTweensCancelsTheFadeWhereItStands) {
  src_->SetClip(stage_);
  src_->SetLoop(true);
  src_->Play();
  eng::Tweens::Volume(*src_, 0, 1);
  H().StepFrames(30);
  // Returns how many tweens it ended, here the one fade.
  EXPECT_EQ(eng::Tweens::KillAll(*src_), 1);
  const float stood = src_->Volume();
  H().StepFrames(60);
  EXPECT_FLOAT_EQ(src_->Volume(), stood);
  // A fade still alive would write over this value in the next frames.
  src_->SetVolume(1);
  H().StepFrames(5);
  EXPECT_FLOAT_EQ(src_->Volume(), 1);
  // Stopping the source leaves a fade running; destroying it ends the fade quietly.
  auto fade = eng::Tweens::Volume(*src_, 0, 1);
  src_->Stop();
  H().StepFrames(2);
  EXPECT_TRUE(fade.Active());
  eng::Destroy(obj_);
  H().StepFrames(2);
  EXPECT_FALSE(fade.Active());
}

TEST_F(PlaybackTest, EveryPlayIsRecorded) {
  src_->SetVolume(0.5f);
  src_->SetClip(stage_);
  src_->SetLoop(true);
  src_->SetTime(0.25f);
  // Two frames pass first, so that the recorded frame and time differ from 0.
  H().StepFrames(2);
  src_->Play();
  H().StepFrames(3);
  src_->PlayOneShot(jump_, 0.5f);
  src_->PlayOneShot(jump_);
  // A reference to the system's own list, and music refers to an entry in it. ClearPlays at the
  // end removes the entries, so neither plays[0] nor music may be read after it.
  const auto& plays = Audio().Plays();
  ASSERT_EQ(plays.size(), 3u);
  const eng::AudioPlay& music = plays[0];
  EXPECT_EQ(music.clip, "Stage_1");
  EXPECT_EQ(music.clipPath, "Sound/BGM/Stage_1");
  EXPECT_EQ(music.source.Get(), src_);
  EXPECT_EQ(music.sourceObject, "Player");
  EXPECT_FLOAT_EQ(music.volume, 0.5f);
  EXPECT_TRUE(music.loop);
  EXPECT_FALSE(music.oneShot);
  EXPECT_FLOAT_EQ(music.startTime, 0.25f);
  EXPECT_EQ(music.frame, 2u);
  EXPECT_NEAR(music.realTime, 2 * kFrame, 1e-6);
  for (size_t i : {1u, 2u}) {
    EXPECT_EQ(plays[i].clip, "Jump");
    EXPECT_TRUE(plays[i].oneShot);
    EXPECT_FALSE(plays[i].loop);
    EXPECT_FLOAT_EQ(plays[i].startTime, 0);
    // The 2 frames before Play and the 3 after it.
    EXPECT_EQ(plays[i].frame, 5u);
  }
  // The record holds the volume as it sounded, source times one-shot: 0.5 x 0.5.
  EXPECT_FLOAT_EQ(plays[1].volume, 0.25f);
  EXPECT_FLOAT_EQ(plays[2].volume, 0.5f);
  EXPECT_EQ(Audio().CountPlays("Jump"), 2);
  EXPECT_EQ(Audio().CountPlays("Sound/SFX/Jump"), 0) << "counted by clip name";

  eng::Destroy(obj_);
  H().StepFrames(1);
  EXPECT_FALSE(plays[0].source) << "the record outlives its source";
  EXPECT_EQ(plays[0].sourceObject, "Player");
  Audio().ClearPlays();
  EXPECT_TRUE(Audio().Plays().empty());
}

TEST_F(PlaybackTest, PauseHoldsEverySoundUntilUnPause) {
  src_->SetClip(jump_);
  src_->Play();
  H().StepFrames(10);
  Audio().Pause();
  // Far more than the 20 frames the clip has left, so it would be over if its clock ran on.
  H().StepFrames(100);
  EXPECT_TRUE(src_->IsPlaying());
  EXPECT_NEAR(src_->Time(), 10 * kFrame, 1e-5);
  src_->PlayOneShot(dame_);  // waits for the way back
  // Recorded at the call, although no time passes for the sound until UnPause.
  EXPECT_EQ(Audio().CountPlays("Girl_Dame"), 1);
  H().StepFrames(100);
  EXPECT_EQ(Sounding("Girl_Dame"), 1);
  Audio().UnPause();
  // Girl_Dame gets its full 15 frames after the pause: still there after 14, gone after one more.
  H().StepFrames(14);
  EXPECT_EQ(Sounding("Girl_Dame"), 1);
  H().StepFrames(1);
  EXPECT_EQ(Sounding("Girl_Dame"), 0);
  // Now 19 frames after the pause and 10 before it, one short of the 30 that Jump lasts.
  H().StepFrames(4);
  EXPECT_TRUE(src_->IsPlaying());
  H().StepFrames(1);
  EXPECT_FALSE(src_->IsPlaying()) << "10 frames before the pause and 20 after";
}

}  // namespace
