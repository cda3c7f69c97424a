// The companion: a constant run, a jump from the ground, one air jump, landing, the knock.
#include <gtest/gtest.h>

#include "game/player/Follower.h"
#include "tests/player/GirlScene.h"

namespace playertest {
namespace {

// Puts a runner on flat ground in a physics scene, calls its operations directly and reads the
// outcome from three places: the script's own STATE and Jump_Stack, the body's velocity and
// gravity scale, and the animator's current state. A call changes the script's values at once,
// while its effect on motion and animation is read after at least one step. Each test loads its
// scene through LoadBuddy before using the accessors, since they look the object up by name.
constexpr float kBuddyMass = 0.5f;

// The box is 1 high and centred at y = 0.5, so it starts exactly on ground at height 0, with Feet
// at its lower edge. Zero friction keeps the ground from slowing the run.
json Buddy(float moveX) {
  return {{"name", "Buddy"},
          {"position", {0, 0.5, 0}},
          {"components",
           {{{"type", "Rigidbody2D"}, {"Mass", kBuddyMass}, {"GravityScale", 1}, {"FreezeRotation", true}},
            {{"type", "BoxCollider2D"}, {"Size", {0.6, 1}}, {"Friction", 0}},
            {{"type", "Animator"},
             {"States", json::array({{{"name", "Idle"}}, {{"name", "Walk"}}, {{"name", "Jump"}}, {{"name", "Fall"}},
                                     {{"name", "Damage"}}})},
             {"Default", "Idle"}},
            {{"type", "Follower"}, {"Move_X", moveX}, {"Jumpash_Prefab", "fx/JumpDust"}, {"Jumpbush_Pos", "Buddy/Feet"}}}},
          {"children", {{{"name", "Feet"}, {"position", {0, -0.5, 0}}}}}};
}

class Companion : public GirlTest {
 protected:
  // Ten steps let the body come to rest on the ground. With moveX 1 it runs 0.1 units a step, so
  // even a ground ending at x = 1 still carries it afterwards: the 0.6 wide box leaves once its
  // centre passes 1.3.
  void LoadBuddy(float moveX, float groundRight = 500) {
    Load(json::array({GroundObject("Ground", -50, groundRight, 0), Buddy(moveX)}));
    Steps(10);
  }
  // Looked up afresh on each call, so a test may load a second scene without holding a pointer
  // into the first.
  Follower& f() const { return *eng::FindObject("Buddy")->GetComponent<Follower>(); }
  eng::Rigidbody2D& rb() const { return *eng::FindObject("Buddy")->GetComponent<eng::Rigidbody2D>(); }
  std::string State() const { return eng::FindObject("Buddy")->GetComponent<eng::Animator>()->CurrentStateName(); }
};

TEST_F(Companion, RunsAtItsSpeedOnlyWhenADirectionIsSet) {
  LoadBuddy(0);
  EXPECT_EQ(rb().Velocity().x, 0);
  EXPECT_EQ(eng::FindObject("Buddy")->transform().Position().x, 0);
  LoadBuddy(1);
  for (int i = 0; i < 20; ++i) {
    Steps(1);
    ASSERT_FLOAT_EQ(rb().Velocity().x, 5);
  }
  // Running does not change STATE: it keeps "Idle" until a jump, and "Walk" comes from landing.
  EXPECT_EQ(f().STATE, "Idle");
  EXPECT_EQ(rb().Velocity().y, 0);  // resting is exactly still, which landing relies on
}

TEST_F(Companion, JumpRisesFastFallsSlowlyAndLandsWalking) {
  LoadBuddy(1);
  f().Jump(1);
  EXPECT_EQ(f().STATE, "Jump");
  EXPECT_EQ(f().Jump_Stack, 1);
  EXPECT_FLOAT_EQ(rb().GravityScale(), 9.8f);
  ASSERT_NE(eng::FindObject("JumpDust(Clone)"), nullptr);
  // Without a parent the dust stays where she jumped instead of travelling along with the runner.
  EXPECT_EQ(eng::FindObject("JumpDust(Clone)")->transform().Parent(), nullptr);
  Steps(1);
  EXPECT_GT(rb().Velocity().y, 5);
  ASSERT_TRUE(h->StepUntil([&] { return f().STATE == "Fall"; }, 2));
  EXPECT_FLOAT_EQ(rb().GravityScale(), 2);
  ASSERT_TRUE(h->StepUntil([&] { return f().STATE == "Walk"; }, 5));
  EXPECT_EQ(f().Jump_Stack, 0);
  // STATE turns to "Walk" at landing, but the animator needs another step to enter that state.
  Steps(1);
  EXPECT_EQ(State(), "Walk");
  Steps(50);  // the puff went 1 s after its frame
  EXPECT_EQ(CountNamed("JumpDust(Clone)"), 0);
}

TEST_F(Companion, AirJumpOnlyWhileNotRisingFastAndOnlyOnce) {
  LoadBuddy(1);
  f().Jump(1);
  Steps(1);
  ASSERT_GT(rb().Velocity().y, 5);
  f().Jump(1);  // rising too fast: dropped
  EXPECT_EQ(f().STATE, "Jump");
  EXPECT_EQ(f().Jump_Stack, 1);
  // An air jump is accepted once the upward speed is down to 5, so the wait ends at the first step
  // that allows it.
  ASSERT_TRUE(h->StepUntil([&] { return rb().Velocity().y <= 5; }, 2));

  f().Jump(0.5f);
  EXPECT_EQ(f().STATE, "Jump_2");
  EXPECT_EQ(f().Jump_Stack, 2);
  EXPECT_EQ(rb().Velocity().x, 0);  // from a standstill in both axes
  EXPECT_EQ(rb().Velocity().y, 0);
  Steps(1);
  EXPECT_FLOAT_EQ(rb().Velocity().x, 5);  // the run loop restored it at the end of the frame
  // The argument 0.5 gives a force of 700 * 1.3 = 910. Over one 0.02 s step on mass 0.5 that adds
  // 36.4, and gravity takes off about 1.92, leaving 34.48. The sum holds only because the jump
  // first zeroed the velocity.
  const float air = 700 * (0.5f + 0.8f) * 0.02f / kBuddyMass - 9.81f * 9.8f * 0.02f;
  EXPECT_NEAR(rb().Velocity().y, air, 1e-3);

  // Waiting for a speed that would allow an air jump shows that the stack of 2, not the speed,
  // refuses the third. Excluding 0 keeps a body at rest from ending the wait.
  ASSERT_TRUE(h->StepUntil([&] { return rb().Velocity().y <= 5 && rb().Velocity().y != 0; }, 2));
  f().Jump(1);  // a third: ignored
  EXPECT_EQ(f().Jump_Stack, 2);
  ASSERT_TRUE(h->StepUntil([&] { return f().STATE == "Walk"; }, 5));
  f().Jump(1);
  EXPECT_EQ(f().STATE, "Jump");
  EXPECT_EQ(f().Jump_Stack, 1);
}

TEST_F(Companion, OffAnEdgeWithoutJumpingItKeepsItsStateAndStillJumpsInTheAir) {
  LoadBuddy(1, 1);
  ASSERT_TRUE(h->StepUntil([&] { return rb().Velocity().y < -1; }, 2));
  EXPECT_EQ(f().STATE, "Idle");
  EXPECT_EQ(f().Jump_Stack, 0);
  // Being off the ground selects "Jump_2" even with an empty stack, but the stack still counts
  // from 0, so this jump makes it 1.
  f().Jump(1);
  EXPECT_EQ(f().STATE, "Jump_2");
  EXPECT_EQ(f().Jump_Stack, 1);
  // Its stack allows one more before a landing, as after any first jump.
  ASSERT_TRUE(h->StepUntil([&] { return f().STATE == "Fall"; }, 2));
  f().Jump(1);
  EXPECT_EQ(f().Jump_Stack, 2);
  ASSERT_TRUE(h->StepUntil([&] { return f().STATE == "Fall"; }, 2));
  f().Jump(1);
  EXPECT_EQ(f().Jump_Stack, 2);
  EXPECT_EQ(f().STATE, "Fall");
}

TEST_F(Companion, AKnockDuringAJumpLeavesItsStateAndStack) {
  LoadBuddy(1);
  f().Jump(1);
  Steps(2);
  f().Hit_Damage();
  EXPECT_EQ(f().STATE, "Jump");
  EXPECT_EQ(f().Jump_Stack, 1);
  Steps(1);
  EXPECT_EQ(State(), "Damage");
  // With the step before, this makes 25 steps, or 0.5 s, after which the animator has left
  // "Damage" by itself.
  Steps(24);
  EXPECT_EQ(State(), "Walk");
  EXPECT_NE(f().STATE, "Idle");
}

TEST_F(Companion, LevelWiringReachesItsOperationsByName) {
  LoadBuddy(1);
  eng::GameObject* buddy = eng::FindObject("Buddy");
  // The state is checked with no step in between, so the message must run the method before
  // SendMessage returns.
  EXPECT_TRUE(buddy->SendMessage("Jump", 1.0f));
  EXPECT_EQ(f().STATE, "Jump");
  EXPECT_TRUE(buddy->SendMessage("Hit_Damage"));
}

}  // namespace
}  // namespace playertest
