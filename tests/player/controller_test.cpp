// The girl's controller on a flat test course: running, the two jumps, landing, the props'
// pushes and boosts, and the damage reaction.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "tests/player/GirlScene.h"

namespace playertest {
namespace {

// Starting states for the controller tests. In these, `grounded` counts the jumps used since the
// last landing: 0 leaves both, 1 leaves the second, 2 leaves none.
class Controller : public GirlTest {
 protected:
  // The girl on the course, standing still, controller switched on.
  void Running(const json& fields = json::object()) {
    // She settles before the switch, so each run starts from rest at x 0.
    LoadCourse(fields);
    Settle();
    ctrl().IsActive = true;
  }
  // Airborne and falling at `vy` (teleported high above the floor, controller off).
  void Falling(float vy) {
    LoadCourse();
    Settle();
    eng::FindObject("Girl")->transform().SetPosition({0, 30, 0});
    body().SetVelocity({0, vy});
    // One jump counts as used, so the next request is carried out as the second jump.
    ctrl().grounded = 1;
  }
};

// ---- running ----

TEST_F(Controller, InactiveSheNeitherRunsNorCarriesOutAJump) {
  LoadCourse();
  Settle();
  // Jump records a request in IsJump; a physics step carries it out, and only while she is active.
  ctrl().Jump();
  Steps(30);
  EXPECT_EQ(v().x, 0);
  EXPECT_TRUE(ctrl().IsJump);  // kept until she is switched on
  EXPECT_EQ(ctrl().grounded, 0);
  ctrl().IsActive = true;
  Steps(1);
  EXPECT_FALSE(ctrl().IsJump);
  EXPECT_EQ(ctrl().grounded, 1);
}

// `held` is 1.2 times maxSpeed with the sign of moveX: 5 gives 6 or -6, and 3 gives 3.6.
struct CapCase {
  float moveX, maxSpeed, held;
  bool facingRight;
};

class RunCap : public Controller, public ::testing::WithParamInterface<CapCase> {};

TEST_P(RunCap, OnceOverTheCapTheSpeedIsHeldAtOnePointTwoTimesIt) {
  const CapCase c = GetParam();
  Running({{"moveX", c.moveX}, {"maxSpeed", c.maxSpeed}});
  EXPECT_FLOAT_EQ(ctrl().BaseMaxSpeed(), c.maxSpeed);
  // 1.2 s to get up to speed; after that each single step must show the same value, without
  // swinging around the cap.
  Steps(60);
  for (int i = 0; i < 30; ++i) {
    Steps(1);
    ASSERT_FLOAT_EQ(v().x, c.held) << "step " << i;
  }
  EXPECT_EQ(ctrl().facingRight, c.facingRight);
  // Facing left is done by mirroring the object's x scale.
  EXPECT_FLOAT_EQ(eng::FindObject("Girl")->transform().LocalScale().x, c.facingRight ? 1 : -1);
}

INSTANTIATE_TEST_SUITE_P(Directions, RunCap,
                         ::testing::Values(CapCase{1, 5, 6, true}, CapCase{-1, 5, -6, false},
                                           CapCase{1, 3, 3.6f, true}));

// Reverse changes moveX at once, but facing and scale are updated in the physics step, and only
// while she is active.
TEST_F(Controller, ReverseTurnsTheRunAndTheSpriteFollowsOnTheNextActiveStep) {
  Running();
  Steps(30);
  ctrl().Reverse(nullptr);
  EXPECT_EQ(ctrl().moveX, -1);
  EXPECT_TRUE(ctrl().facingRight);  // not before the physics step
  Steps(1);
  EXPECT_FALSE(ctrl().facingRight);
  Steps(60);
  EXPECT_FLOAT_EQ(v().x, -6);

  // Sent as the level triggers send it, twice: back where she started.
  eng::GameObject* girl = eng::FindObject("Girl");
  ctrl().IsActive = false;
  girl->SendMessage("Reverse", girl);
  girl->SendMessage("Reverse", girl);
  girl->SendMessage("Reverse", girl);
  // Three turns starting from -1 go 1, -1, 1.
  EXPECT_EQ(ctrl().moveX, 1);
  Steps(5);
  EXPECT_FALSE(ctrl().facingRight);  // inactive: no turn
  ctrl().IsActive = true;
  Steps(1);
  EXPECT_TRUE(ctrl().facingRight);
  EXPECT_FLOAT_EQ(girl->transform().LocalScale().x, 1);
}

// ---- jumping ----

TEST_F(Controller, TwoJumpsThenLandingOnGroundRestoresBoth) {
  Running();
  Steps(20);
  ctrl().Jump();
  Steps(1);
  EXPECT_EQ(ctrl().grounded, 1);
  // The jump force of 1000 acts for one step: 1000 * 0.02 / 1 = 20, less 0.7848 of gravity, leaves
  // 19.2152.
  EXPECT_NEAR(v().y, 1000 * 0.02f / kMass - kGravityStep, 1e-3);
  EXPECT_EQ(Plays("Jump"), 1);
  // The first and second jump share the "Jump" sound but have separate voice clips, so the prefix
  // tells which one was carried out.
  EXPECT_EQ(PlaysOfDigits("Girl_Jump_"), 1);
  EXPECT_EQ(PlaysOfDigits("Girl_High_"), 0);
  EXPECT_EQ(CountNamed("JumpDust(Clone)"), 1);
  // The animation state is checked one step after the jump, since it follows the movement with a
  // delay.
  Steps(1);
  EXPECT_EQ(anim().CurrentStateName(), "Jump");

  ASSERT_TRUE(h->StepUntil([&] { return v().y < 0; }, 3));
  Steps(2);
  EXPECT_EQ(anim().CurrentStateName(), "Fall");

  ctrl().Jump();
  Steps(1);
  EXPECT_EQ(ctrl().grounded, 2);
  EXPECT_EQ(Plays("Jump"), 2);
  EXPECT_EQ(PlaysOfDigits("Girl_High_"), 1);

  ctrl().Jump();  // both used: dropped
  EXPECT_FALSE(ctrl().IsJump);

  ASSERT_TRUE(h->StepUntil([&] { return ctrl().grounded == 0; }, 5));
  // Landing waits for a nearly still vertical speed, so she is at rest by the time both jumps come
  // back.
  EXPECT_LT(std::fabs(v().y), 0.01f);
  EXPECT_EQ(CountNamed("Landing(Clone)"), 1);
  Steps(1);
  EXPECT_EQ(anim().CurrentStateName(), "Walk");
  ctrl().Jump();
  Steps(1);
  EXPECT_EQ(ctrl().grounded, 1);
  EXPECT_EQ(Plays("Jump"), 3);
}

// The first jump leaves her at 19.2152 and each step takes off 0.7848. The speed is 15.2912 after
// five more steps and 14.5064 after six, so the seventh pass of the loop carries out the request.
TEST_F(Controller, ARequestWhileRisingFasterThan15WaitsForTheFirstStepAtOrBelowIt) {
  Running();
  ctrl().Jump();
  Steps(1);
  ASSERT_GT(v().y, 15);
  ctrl().Jump();
  int waited = 0;
  float before = 0;
  while (ctrl().IsJump) {
    // The speed at the start of the step is what decides, so it is read before stepping.
    before = v().y;
    Steps(1);
    ++waited;
    if (ctrl().IsJump) {
      ASSERT_GT(before, 15);
      EXPECT_EQ(ctrl().grounded, 1);
    }
    // Ends the loop with a failure if the request is never carried out.
    ASSERT_LT(waited, 50);
  }
  EXPECT_LE(before, 15);
  EXPECT_GT(waited, 1);
  EXPECT_EQ(ctrl().grounded, 2);
  // Carried out from a vertical speed of exactly 1.
  EXPECT_NEAR(v().y, 1 + 250 * 0.02f / kMass - kGravityStep, 1e-4);
}

class SecondJumpStart : public Controller, public ::testing::WithParamInterface<float> {};

// The old vertical speed is replaced by 1 before the force of 250 adds 5, so every case ends at 1
// + 5 - 0.7848 = 5.2152. Without that, a fall at -40 would swallow the jump.
TEST_P(SecondJumpStart, StartsFromAVerticalSpeedOfOneHoweverFastSheFalls) {
  Falling(GetParam());
  ctrl().IsActive = true;
  ctrl().Jump();
  Steps(1);
  EXPECT_EQ(ctrl().grounded, 2);
  EXPECT_NEAR(v().y, 1 + 250 * 0.02f / kMass - kGravityStep, 1e-4);
  Steps(1);
  // The second jump shows the Fall state even though she is still rising at about 4.4.
  EXPECT_EQ(anim().CurrentStateName(), "Fall");
}

// All starting speeds are at or below 15, so no request has to wait.
INSTANTIATE_TEST_SUITE_P(FallSpeeds, SecondJumpStart, ::testing::Values(0.0f, -3.0f, -40.0f, 12.0f));

TEST_F(Controller, WalkingOffAnEdgeLeavesBothJumps) {
  Load({GroundObject("Ledge", -5, 2, 0), GirlObject()});
  Settle();
  ctrl().IsActive = true;
  // Falling faster than 2 shows that she has left the ledge, which ends at x 2. Leaving it uses up
  // no jump.
  ASSERT_TRUE(h->StepUntil([&] { return v().y < -2; }, 3));
  EXPECT_EQ(ctrl().grounded, 0);
  ctrl().Jump();
  Steps(1);
  EXPECT_EQ(ctrl().grounded, 1);
  EXPECT_EQ(PlaysOfDigits("Girl_Jump_"), 1);
  ctrl().Jump();
  // Ten steps, because the second request waits about seven until the rise from the first has
  // slowed to 15.
  Steps(10);
  EXPECT_EQ(ctrl().grounded, 2);
}

struct LandCase {
  const char* floorTag;
  float groundBelowFloor;  // a "Ground" collider this far under the floor's top; 0 for none
  bool lands;
};

class Landing : public Controller, public ::testing::WithParamInterface<LandCase> {};

// A second collider may lie under the floor she stands on. A ground 2.1 below an untagged floor is
// 2.9 below her centre and counts; at 2.3 it is 3.1 and does not.
TEST_P(Landing, OnlyAColliderTaggedGroundWithinThreeUnitsBelowCounts) {
  const LandCase c = GetParam();
  json objects = json::array({GroundObject("Floor", -5, 5, 0, c.floorTag), GirlObject()});
  if (c.groundBelowFloor > 0) objects.push_back(GroundObject("Deep", -5, 5, -c.groundBelowFloor));
  Load(objects);
  Settle();
  // Pretends that both jumps are used while she rests on the floor, so a single step decides
  // whether this counts as a landing.
  ctrl().grounded = 2;
  Steps(1);
  EXPECT_EQ(ctrl().grounded, c.lands ? 0 : 2);
  EXPECT_EQ(CountNamed("Landing(Clone)"), c.lands ? 1 : 0);
}

// Her centre rests 0.8 above the floor, so a ground 2.2 under it is exactly 3 below her.
INSTANTIATE_TEST_SUITE_P(Tags, Landing,
                         ::testing::Values(LandCase{"Ground", 0, true}, LandCase{"Untagged", 0, false},
                                           LandCase{"Item", 0, false}, LandCase{"Enemy", 0, false},
                                           LandCase{"Untagged", 2.1f, true}, LandCase{"Untagged", 2.3f, false}));

TEST_F(Controller, NoLandingWhileTheVerticalSpeedIsNotStill) {
  LoadCourse();
  Settle();
  ctrl().grounded = 1;
  // Without gravity the speeds set below last through the step: 0.02 is too fast to land, 0.005
  // counts as still.
  body().SetGravityScale(0);
  body().SetVelocity({0, 0.02f});
  Steps(1);
  EXPECT_EQ(ctrl().grounded, 1);
  body().SetVelocity({0, 0.005f});
  Steps(1);
  EXPECT_EQ(ctrl().grounded, 0);
}

// ---- forced jumps ----

TEST_F(Controller, SuperJumpCancelsTheFallThenGivesARegularFirstJump) {
  Falling(-8);
  ctrl().IsActive = true;
  ctrl().grounded = 2;
  ctrl().SuperJump();
  EXPECT_EQ(ctrl().grounded, 0);
  EXPECT_TRUE(ctrl().IsJump);
  // The fall at -8 is cancelled within the call, before any step; otherwise it would be taken off
  // the jump.
  EXPECT_EQ(v().y, 0);
  EXPECT_EQ(Plays("Girl_Pad"), 1);
  Steps(1);
  EXPECT_EQ(ctrl().grounded, 1);
  EXPECT_NEAR(v().y, (200 + 1000) * 0.02f / kMass - kGravityStep, 1e-3);
  EXPECT_EQ(PlaysOfDigits("Girl_Jump_"), 1);
  ctrl().Jump();  // one second jump remains
  EXPECT_TRUE(ctrl().IsJump);
}

// The push is 1.1 times the jump force, 1100. With the regular jump of 1000 in the same step she
// leaves at 42 - 0.7848 = 41.2152.
TEST_F(Controller, ForcedJumpAddsOnePointOneJumpForceAndLeavesOneJump) {
  Running();
  ctrl().grounded = 2;
  ctrl().Jump_Forced(7);
  EXPECT_EQ(Plays("Girl_Pad"), 1);
  Steps(1);
  // On the ground the pending request goes at once, on top of the pad's push.
  EXPECT_EQ(ctrl().grounded, 1);
  EXPECT_NEAR(v().y, (1100 + 1000) * 0.02f / kMass - kGravityStep, 1e-3);
  ctrl().Jump();
  EXPECT_TRUE(ctrl().IsJump);
}

// ---- pushes and boosts ----

struct PushCase {
  eng::Vec2 push, startVelocity, after;  // after: velocity after one step (gravity included)
};

class Push : public Controller, public ::testing::WithParamInterface<PushCase> {};

// A push clears the velocity on each axis where it is not zero and leaves the other axis alone.
// For push (300, 0) at velocity (2, -5), x restarts at 0 and gains 6, while y keeps -5 and gets
// just gravity.
TEST_P(Push, CancelsOnlyTheComponentsItPushesAlong) {
  const PushCase c = GetParam();
  Falling(0);
  ctrl().IsActive = true;
  body().SetVelocity(c.startVelocity);
  ctrl().Add_Force(c.push, 1);
  EXPECT_TRUE(ctrl().Forced());
  // A push counts as the first jump, which leaves her the second.
  EXPECT_EQ(ctrl().grounded, 1);
  Steps(1);
  EXPECT_NEAR(v().x, c.after.x, 1e-3);
  EXPECT_NEAR(v().y, c.after.y, 1e-3);
}

// A horizontal speed of 2 would be driven up to the cap if she were running.
INSTANTIATE_TEST_SUITE_P(
    Directions, Push,
    ::testing::Values(PushCase{{0, 300}, {2, -5}, {2, 300 * 0.02f - kGravityStep}},
                      PushCase{{300, 0}, {2, -5}, {6, -5 - kGravityStep}},
                      PushCase{{-200, 400}, {2, -5}, {-4, 8 - kGravityStep}}));

TEST_F(Controller, DuringAPushSheNeitherRunsTurnsNorLandsButJumpsOnce) {
  Running();
  Steps(30);
  // A small hop, 50 * 0.02 = 1 less gravity, so she is back on the floor well before the half
  // second is over.
  ctrl().Add_Force({0, 50}, 0.5f);
  const float vx = v().x;
  ctrl().Reverse(nullptr);
  Steps(10);
  EXPECT_FLOAT_EQ(v().x, vx);     // not driven towards -x
  EXPECT_TRUE(ctrl().facingRight);  // no turn
  EXPECT_EQ(ctrl().grounded, 1);    // resting again but no landing
  ctrl().Jump();
  Steps(1);
  EXPECT_EQ(ctrl().grounded, 2);
  EXPECT_EQ(PlaysOfDigits("Girl_High_"), 1);
  ctrl().Jump();
  EXPECT_FALSE(ctrl().IsJump);

  // A new push restarts the wait: 0.3 s in, another 0.5 s.
  Steps(4);
  // 15 steps after the first push. Were its timer still running, the push would end 10 steps from
  // now; instead it lasts through the next 20 and is over after 26.
  ctrl().Add_Force({0, 10}, 0.5f);
  Steps(20);
  EXPECT_TRUE(ctrl().Forced());
  Steps(6);
  EXPECT_FALSE(ctrl().Forced());
  Steps(1);
  EXPECT_FALSE(ctrl().facingRight);  // the turn comes once the push is over
}

// Halfway through a quadratic ease-out, 1 - 0.5 * 0.5 = 0.75 of the way from 25 down to 5 is done,
// which gives 10.
TEST_F(Controller, SpeedBoostReturnsToTheBaseOverThreeSecondsWithOneSecondOfTrail) {
  Running();
  ctrl().Forced_Speed();
  EXPECT_EQ(Plays("Girl_Dash"), 1);
  EXPECT_FLOAT_EQ(ctrl().maxSpeed, 25);
  EXPECT_EQ(trail().TrailSize, 5);
  EXPECT_TRUE(trail().Enabled());
  Steps(75);  // 1.5 s: the default ease has covered three quarters of the way
  EXPECT_NEAR(ctrl().maxSpeed, 10, 0.3f);
  // The trail ends by its size going to 0; the component stays enabled.
  EXPECT_EQ(trail().TrailSize, 0);
  EXPECT_TRUE(trail().Enabled());
  Steps(75);
  EXPECT_FLOAT_EQ(ctrl().maxSpeed, 5);
  EXPECT_FALSE(ctrl().MaxSpeedTween().Active());
}

TEST_F(Controller, ASecondBoostRestartsBothTheReturnAndTheTrail) {
  Running();
  ctrl().Forced_Speed();
  Steps(40);
  ASSERT_LT(ctrl().maxSpeed, 25);
  ctrl().Forced_Speed();
  EXPECT_FLOAT_EQ(ctrl().maxSpeed, 25);
  Steps(35);  // 0.7 s after the second, 1.5 s after the first
  // The first boost's trail would have ended 0.5 s ago, so its timer must have been replaced by
  // the second one.
  EXPECT_EQ(trail().TrailSize, 5);
  Steps(110);  // 2.9 s after the second
  // 145 steps or 2.9 s after the second boost; the return of the first would have been finished
  // long before.
  EXPECT_GT(ctrl().maxSpeed, 5);
  EXPECT_EQ(trail().TrailSize, 0);
  Steps(5);
  EXPECT_FLOAT_EQ(ctrl().maxSpeed, 5);
  EXPECT_EQ(Plays("Girl_Dash"), 2);
}

// ---- damage ----

class Damage : public Controller, public ::testing::WithParamInterface<float> {};

// The knock-back replaces her running speed and does not depend on her direction: -700 * 0.02 =
// -14 across and 500 * 0.02 - 0.7848 = 9.2152 up, for moveX 1 and -1 alike.
TEST_P(Damage, KnockedBackTowardsMinusXAndImmuneForHalfASecond) {
  Running({{"moveX", GetParam()}});
  Steps(30);
  ctrl().Damage_Effect();
  EXPECT_TRUE(ctrl().isInvisible);
  Steps(1);
  EXPECT_EQ(anim().CurrentStateName(), "Damage");
  EXPECT_NEAR(v().x, -700 * 0.02f / kMass, 1e-3);
  EXPECT_NEAR(v().y, 500 * 0.02f / kMass - kGravityStep, 1e-3);
  Steps(10);
  EXPECT_NEAR(v().x, -14, 1e-3);  // not driven while immune
  EXPECT_TRUE(ctrl().isInvisible);
  // 1 + 10 + 14 = 25 steps, exactly 0.5 s.
  Steps(14);  // 0.5 s after the hit
  EXPECT_FALSE(ctrl().isInvisible);
  Steps(1);
  EXPECT_EQ(anim().CurrentStateName(), "Walk");
}

INSTANTIATE_TEST_SUITE_P(RunDirections, Damage, ::testing::Values(1.0f, -1.0f));

TEST_F(Controller, AJumpRequestedWhileImmuneGoesOnceTheImmunityEnds) {
  Running();
  ctrl().Damage_Effect();
  Steps(1);
  ctrl().Jump();
  // 24 steps or 0.48 s after the hit, the request is still held. Two more steps pass the half
  // second, and the jump goes without a new request.
  Steps(23);
  EXPECT_TRUE(ctrl().IsJump);
  EXPECT_EQ(ctrl().grounded, 0);
  EXPECT_EQ(Plays("Jump"), 0);
  Steps(2);
  EXPECT_FALSE(ctrl().isInvisible);
  EXPECT_FALSE(ctrl().IsJump);
  EXPECT_EQ(ctrl().grounded, 1);
  EXPECT_EQ(Plays("Jump"), 1);
}

// Disabling the controller stops the end of the immunity as well: after 40 steps, 0.8 s, nothing
// has cleared it or changed the animation.
TEST_F(Controller, KnockedDownDuringImmunitySheStaysImmuneAndDown) {
  Running();
  ctrl().Damage_Effect();
  ctrl().SetEnabled(false);  // what the director does at knock-down
  anim().Play("Damage");
  Steps(40);
  EXPECT_TRUE(ctrl().isInvisible);
  EXPECT_EQ(anim().CurrentStateName(), "Damage");
}

// ---- effects ----

TEST_F(Controller, DustStaysWhereItAppearedAndGoesAfterOneSecond) {
  Running();
  Steps(30);
  // Read before the effect, since she keeps running while the dust has to stay at this point.
  const eng::Vec3 feet = eng::FindObject("Girl/JumpDust")->transform().Position();
  ctrl().Effect_JumpDust();
  eng::GameObject* dust = eng::FindObject("JumpDust(Clone)");
  ASSERT_NE(dust, nullptr);
  EXPECT_EQ(dust->transform().Parent(), nullptr);
  EXPECT_NEAR(dust->transform().Position().x, feet.x, 1e-4);
  EXPECT_NEAR(dust->transform().Position().y, feet.y, 1e-4);
  Steps(25);
  EXPECT_NEAR(dust->transform().Position().x, feet.x, 1e-4);
  // 49 steps or 0.98 s: still there. Two more make 1.02 s, and it is gone.
  Steps(24);
  EXPECT_EQ(CountNamed("JumpDust(Clone)"), 1);
  Steps(2);
  EXPECT_EQ(CountNamed("JumpDust(Clone)"), 0);
}

// Empty templates and a null dust position must not disturb the jump or the landing themselves.
TEST_F(Controller, WithoutTemplatesTheEffectsAreSkipped) {
  Running({{"JumpDust_Prefab", ""}, {"Landing_Prefab", ""}, {"JumpDust_Pos", nullptr}});
  eng::Log::ClearCapture();
  ctrl().Jump();
  Steps(1);
  EXPECT_EQ(ctrl().grounded, 1);
  ASSERT_TRUE(h->StepUntil([&] { return ctrl().grounded == 0; }, 5));
  // No Instantiate message in the log means that the missing templates were skipped before any
  // attempt to create them.
  EXPECT_EQ(eng::Log::CountPrefix("Instantiate"), 0);
}

}  // namespace
}  // namespace playertest
