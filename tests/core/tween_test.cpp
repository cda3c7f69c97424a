// The tweening facility: ease curves, loops, delays, time modes, kill and complete.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/app/Harness.h"
#include "engine/core/Api.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"

namespace {

struct EaseCase {
  eng::Ease ease;
  // The share of the cycle that has passed, from 0 to 1, and the eased share it should give, which
  // the Back curves let run outside that range.
  float u, expected;
};

class EaseCurves : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseCurves, MatchTheirFormulas) {
  const EaseCase c = GetParam();
  EXPECT_NEAR(eng::Evaluate(c.ease, c.u), c.expected, 1e-4);
}

// OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75, and InExpo at 0.5 is 2 to the power -5 = 0.03125. InExpo
// at 0 must be exactly 0: the bare power would give about 0.00098, which is outside the tolerance.
// The OutBack values mirror InBack: 1 + 0.0876975.
INSTANTIATE_TEST_SUITE_P(
    Table, EaseCurves,
    ::testing::Values(EaseCase{eng::Ease::Linear, 0.3f, 0.3f}, EaseCase{eng::Ease::OutQuad, 0.5f, 0.75f},
                      EaseCase{eng::Ease::OutQuad, 1.0f, 1.0f}, EaseCase{eng::Ease::InBack, 0.5f, -0.0876975f},
                      EaseCase{eng::Ease::OutBack, 0.5f, 1.0876975f}, EaseCase{eng::Ease::OutBack, 1.0f, 1.0f},
                      EaseCase{eng::Ease::InOutBack, 0.25f, -0.0996818f},
                      EaseCase{eng::Ease::InOutBack, 0.75f, 1.0996818f}, EaseCase{eng::Ease::InOutBack, 0.5f, 0.5f},
                      EaseCase{eng::Ease::InExpo, 0.0f, 0.0f}, EaseCase{eng::Ease::InExpo, 0.5f, 0.03125f},
                      EaseCase{eng::Ease::InExpo, 1.0f, 1.0f}));

TEST(EaseCurves, OutBackPeaksJustAboveOne) {
  float peak = 0;
  for (int i = 0; i <= 1000; ++i) peak = std::max(peak, eng::Evaluate(eng::Ease::OutBack, i / 1000.0f));
  EXPECT_NEAR(peak, 1.10f, 0.005f);
}

class Tweens : public ::testing::Test {
 protected:
  eng::Harness h;  // 1/60 s frames
  // Starts outside the tweened range, so a value that was never written is easy to tell from 0.
  float v = -1;
  eng::Tween Value(float dur) {
    // Every tween made here writes to the same v, so two running at once would overwrite each
    // other.
    return eng::Tweens::Value(0, 1, dur, [this](float x) { v = x; });
  }
};

TEST_F(Tweens, DefaultEaseIsOutQuadAndEndCallbackRunsOnce) {
  int ends = 0;
  Value(1.0f).OnComplete([&] { ++ends; });
  h.StepSeconds(0.5f);
  EXPECT_NEAR(v, 0.75f, 1e-3);
  // 1.1 s in all, past the end, so a second call of the end callback would be counted.
  h.StepSeconds(0.6f);
  EXPECT_FLOAT_EQ(v, 1.0f);
  EXPECT_EQ(ends, 1);
}

TEST_F(Tweens, LoopModes) {
  // Restart: jumps back each cycle. Yoyo: every second cycle backwards.
  std::vector<float> restart, yoyo;
  eng::Tweens::Value(0, 1, 0.5f, [&](float x) { restart.push_back(x); }).SetEase(eng::Ease::Linear).SetLoops(2);
  eng::Tweens::Value(0, 1, 0.5f, [&](float x) { yoyo.push_back(x); })
      .SetEase(eng::Ease::Linear)
      .SetLoops(2, eng::LoopType::Yoyo);
  // Half way through the second cycle both modes stand at 0.5. Only the next check, at 0.95 s,
  // tells them apart: about 0.9 going up against 0.1 going back.
  h.StepSeconds(0.75f);
  EXPECT_NEAR(restart.back(), 0.5f, 0.02f);
  EXPECT_NEAR(yoyo.back(), 0.5f, 0.02f);
  h.StepSeconds(0.2f);
  EXPECT_GT(restart.back(), 0.85f);
  EXPECT_LT(yoyo.back(), 0.15f);
  h.StepSeconds(0.2f);
  EXPECT_FLOAT_EQ(restart.back(), 1.0f);
  EXPECT_FLOAT_EQ(yoyo.back(), 0.0f);  // an even number of yoyo cycles ends at the start

  eng::Tween endless = Value(0.1f).SetLoops(-1);
  // Twenty cycles of 0.1 s, and still active.
  h.StepSeconds(2);
  EXPECT_TRUE(endless.Active());
  endless.Complete();  // an endless loop has no end to jump to
  EXPECT_TRUE(endless.Active());
  endless.Kill();
  EXPECT_FALSE(endless.Active());
}

TEST_F(Tweens, DelayIsWaitedOnceAndTheStartValueIsReadWhenItEnds) {
  eng::GameObject* o = eng::CreateObject("O");
  eng::Tweens::Move(*o, {10, 0, 0}, 1.0f).SetEase(eng::Ease::Linear).SetDelay(0.5f).SetLoops(2);
  h.StepSeconds(0.25f);
  o->transform().SetPosition({4, 0, 0});  // moved during the delay: the tween starts from here
  // The clock is now at 1 s: 0.5 s of delay and half of the first cycle, so x is half way from 4
  // to 10, which is 7. A start value read at creation would give 5.
  h.StepSeconds(0.25f + 0.5f);
  EXPECT_NEAR(o->transform().Position().x, 7.0f, 0.15f);
  // At 2 s the second cycle is half done, again starting from 4. Another delay would only just be
  // ending now.
  h.StepSeconds(1.0f);  // the second cycle follows without another delay
  EXPECT_NEAR(o->transform().Position().x, 7.0f, 0.15f);
}

TEST_F(Tweens, RealTimeTweensRunWhileTheGameIsPaused) {
  float game = 0, real = 0;
  eng::Tweens::Value(0, 1, 0.5f, [&](float x) { game = x; });
  eng::Tweens::Value(0, 1, 0.5f, [&](float x) { real = x; }).SetRealtime();
  // Set after both tweens were made, so the scale is taken into account while they run.
  eng::Time::SetScale(0);
  h.StepSeconds(0.6f);
  EXPECT_FLOAT_EQ(game, 0.0f);
  EXPECT_FLOAT_EQ(real, 1.0f);
}

TEST_F(Tweens, SpeedBasedDurationIsDistanceOverSpeed) {
  eng::GameObject* o = eng::CreateObject("O");
  // The last number of Move is a speed here, 3 units per second: 6 / 3 = 2 s.
  eng::Tween t = eng::Tweens::Move(*o, {6, 0, 0}, 3.0f).SetSpeedBased().SetEase(eng::Ease::Linear);
  // The distance depends on the start position, which is read when the tween starts, so a frame
  // passes before the duration is checked.
  h.StepFrames(1);
  EXPECT_NEAR(t.Duration(), 2.0f, 1e-5);
  h.StepSeconds(2.1f);
  EXPECT_FLOAT_EQ(o->transform().Position().x, 6.0f);
}

TEST_F(Tweens, KillWithAndWithoutCompletingAndKillAllOfATarget) {
  int ends = 0;
  eng::Tween a = Value(1).OnComplete([&] { ++ends; });
  h.StepSeconds(0.25f);
  a.Kill();
  // Kill leaves the value where it was; a further second must neither change it nor run the
  // callback.
  const float stood = v;
  h.StepSeconds(1);
  EXPECT_FLOAT_EQ(v, stood);
  EXPECT_EQ(ends, 0);

  eng::Tween b = Value(1).OnComplete([&] { ++ends; });
  // No frame is stepped afterwards: the end value and the callback both come within the call.
  b.Kill(true);
  EXPECT_FLOAT_EQ(v, 1.0f);
  EXPECT_EQ(ends, 1);

  eng::GameObject* o = eng::CreateObject("O");
  eng::Tweens::Move(*o, {5, 0, 0}, 1);
  eng::Tweens::Scale(*o, 2.0f, 1);
  // The result is the number of tweens ended, here the move and the scale.
  EXPECT_EQ(eng::Tweens::KillAll(*o), 2);
  h.StepSeconds(0.5f);
  EXPECT_EQ(o->transform().Position().x, 0.0f);
}

TEST_F(Tweens, ATweenWhoseTargetWasDestroyedEndsQuietly) {
  eng::GameObject* o = eng::CreateObject("O");
  int ends = 0;
  eng::Tween t = eng::Tweens::Move(*o, {5, 0, 0}, 1).OnComplete([&] { ++ends; });
  eng::Destroy(o);
  // Longer than the tween, so one that had outlived its target would have run its callback by now.
  h.StepSeconds(1.2f);
  EXPECT_FALSE(t.Active());
  EXPECT_EQ(ends, 0);
}

TEST_F(Tweens, RotationTakesTheShortWayUnlessAskedToTurnBeyond360) {
  eng::GameObject* a = eng::CreateObject("A");
  a->transform().SetLocalEuler({0, 0, 350});
  // From 350 to 10 the short way is 20 degrees upwards, so the angle passes 360 half way and ends
  // at 370. It is not wrapped back to 10.
  eng::Tweens::Rotate(*a, {0, 0, 10}, 0.5f).SetEase(eng::Ease::Linear);
  eng::GameObject* b = eng::CreateObject("B");
  // Three full turns in one second: after 0.25 s a quarter of 1080, which is 270.
  eng::Tweens::Rotate(*b, {0, 0, 1080}, 1.0f, eng::RotateMode::FastBeyond360).SetEase(eng::Ease::Linear);
  h.StepSeconds(0.25f);
  EXPECT_NEAR(a->transform().Euler().z, 360.0f, 0.5f);
  EXPECT_NEAR(b->transform().Euler().z, 270.0f, 5.0f);
  h.StepSeconds(0.8f);
  EXPECT_NEAR(a->transform().Euler().z, 370.0f, 1e-3);
  EXPECT_NEAR(b->transform().Euler().z, 1080.0f, 1e-3);
}

TEST_F(Tweens, JumpRisesByItsPowerAndLandsOnTheEnd) {
  eng::GameObject* o = eng::CreateObject("O");
  eng::Tweens::Jump(*o, {4, 0, 0}, 2.0f, 1, 1.0f).SetEase(eng::Ease::Linear);
  float top = 0;
  // 66 frames are 1.1 s, so the landing is included. The height is sampled every frame because the
  // peak lies in the middle of the jump.
  for (int i = 0; i < 66; ++i) {
    h.StepFrames(1);
    top = std::max(top, o->transform().Position().y);
  }
  EXPECT_NEAR(top, 2.0f, 0.02f);
  EXPECT_NEAR(o->transform().Position().x, 4.0f, 1e-4);
  EXPECT_NEAR(o->transform().Position().y, 0.0f, 1e-4);
}

TEST_F(Tweens, ShakeStaysWithinItsStrengthAndReturnsToTheStart) {
  eng::GameObject* o = eng::CreateObject("O");
  o->transform().SetLocalPosition({1, 1, 0});
  eng::Tweens::ShakePosition(*o, 0.5f, 0.3f, 20, 90, true);
  float far = 0;
  // 40 frames outlast the 0.5 s shake. The lower bound below proves that the object moved at all,
  // and the exact comparison that no offset is left behind.
  for (int i = 0; i < 40; ++i) {
    h.StepFrames(1);
    far = std::max(far, (o->transform().LocalPosition() - eng::Vec3{1, 1, 0}).Length());
  }
  EXPECT_GT(far, 0.05f);
  EXPECT_LE(far, 0.3f + 1e-4);
  EXPECT_EQ(o->transform().LocalPosition(), (eng::Vec3{1, 1, 0}));
}

}  // namespace
