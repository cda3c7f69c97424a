// Enemies (hurt, attack, sleep, freeze) and the movers that carry them about.
#include <gtest/gtest.h>

#include "engine/reflect/Registry.h"
#include "game/level/enemies/Enemy.h"
#include "game/level/enemies/EnemyControl.h"
#include "game/level/enemies/Move.h"
#include "game/level/enemies/Move2D.h"
#include "game/level/enemies/TweenAnimation.h"
#include "tests/level/LevelWorld.h"

using namespace leveltest;

namespace {

json EnemyAnim() { return AnimatorWith({"Idle", "Detect", "Attack", "Damage", "Die"}); }

// Each test drives one enemy, "Cat", by calling its methods or sending them by name, then reads HP
// and IsActive at once and the animation state through Shows, which needs a frame to catch up.
class Enemies : public LevelWorld {
 protected:
  // Callers name only the fields that differ from the defaults, and put extra objects in `more`,
  // to which Cat is added last. The frame before HoldDirector lets the scene start before the
  // director is held in play.
  void LoadEnemy(json enemyFields, json more = json::array()) {
    json fields = {{"type", "Enemy"}};
    // Copied key by key after "type", so a field given by a test replaces one of the same name.
    for (auto& [k, v] : enemyFields.items()) fields[k] = v;
    more.push_back(Obj("Cat", {EnemyAnim(), fields}, {{"tag", "Enemy"}}));
    Load(std::move(more));
    h.StepFrames(1);
    HoldDirector("Playing");
  }
  Enemy& cat() { return *Find("Cat").GetComponent<Enemy>(); }
  // Lets the animator show what was asked of it.
  std::string Shows() {
    h.StepFrames(1);
    return StateOf("Cat");
  }
};

// A default enemy has one point: a message without a number takes one, leaving 0, and the state
// goes straight to "Die" without passing "Damage".
TEST_F(Enemies, OneShoutKillsADefaultEnemy) {
  LoadEnemy({});
  cat().Play();
  Find("Cat").SendMessage("Hit_Damage");
  EXPECT_EQ(Shows(), "Die");
  EXPECT_FLOAT_EQ(cat().HP, 0);
  h.StepSeconds(1);
  EXPECT_NE(eng::FindObject("Cat"), nullptr);  // only its clip's Destroy removes it
  cat().Destroy();
  // The lookup comes a frame after Destroy, so the test relies only on the object being gone by
  // then.
  h.StepFrames(1);
  EXPECT_EQ(eng::FindObject("Cat"), nullptr);
}

// The hits run 3 to 2, then 2 again because no Idle came between, then 1, then 0. Only the hit
// that uses up the last point shows "Die".
TEST_F(Enemies, ThreeLivesTakeThreeHitsWithIdleBetweenAndHitsBeforeIdleAreLost) {
  LoadEnemy({{"HP", 3}});
  cat().Play();
  struct Step {
    bool idleFirst;
    float hpAfter;
    const char* shows;
  };
  for (Step s : {Step{false, 2, "Damage"}, Step{false, 2, "Damage"}, Step{true, 1, "Damage"}, Step{true, 0, "Die"}}) {
    // Idle makes a struck enemy hurtable again; without this call the third and fourth hits would
    // be lost like the second.
    if (s.idleFirst) cat().Idle();
    cat().Hit_Damage();
    EXPECT_FLOAT_EQ(cat().HP, s.hpAfter);
    EXPECT_EQ(Shows(), s.shows);
  }
}

// "Hit_Damage" reaches both forms by name: with a number it costs that many points,
// without one a single point, and an argument that is no number falls back to one point.
TEST_F(Enemies, HitDamageByNameTakesTheAmountItCarries) {
  LoadEnemy({{"HP", 5}});
  cat().Play();
  EXPECT_TRUE(Find("Cat").SendMessage("Hit_Damage", 2.5f));
  EXPECT_FLOAT_EQ(cat().HP, 2.5f);
  // Needed before each further hit, since one that arrives while the enemy still reacts would
  // change nothing and the sums below would be off.
  cat().Idle();
  Find("Cat").SendMessage("Hit_Damage", 1);  // an int serves the float form
  EXPECT_FLOAT_EQ(cat().HP, 1.5f);
  cat().Idle();
  // 1.5 less the fallback of one point leaves 0.5, which is still above zero, so the enemy shows
  // "Damage" and lives.
  Find("Cat").SendMessage("Hit_Damage", std::string("lots"));
  EXPECT_FLOAT_EQ(cat().HP, 0.5f);
  EXPECT_EQ(Shows(), "Damage");
  cat().Idle();
  Find("Cat").SendMessage("Hit_Damage");
  // HP is not held at zero: 0.5 less 1 gives -0.5, and a value below zero means death just as 0
  // does.
  EXPECT_FLOAT_EQ(cat().HP, -0.5f);
  EXPECT_EQ(Shows(), "Die");
  const eng::TypeInfo& type = cat().Type();
  // The name is registered twice, and the second argument of FindOp picks the form: true gives the
  // one that takes a value, false the one without.
  ASSERT_NE(type.FindOp("Hit_Damage", true), nullptr);
  EXPECT_TRUE(type.FindOp("Hit_Damage", true)->hasArg);
  EXPECT_FALSE(type.FindOp("Hit_Damage", false)->hasArg);
}

TEST_F(Enemies, AttackHurtsTheGirlOnceAndLeavesTheEnemyUnhurtableUntilIdle) {
  LoadEnemy({{"HP", 2}}, {Obj("Crate")});
  cat().Play();
  // Something other than the girl neither costs a life nor spends the enemy, so IsActive stays
  // true for the real attack below.
  cat().Attack(&Find("Crate"));
  EXPECT_TRUE(cat().IsActive);
  EXPECT_EQ(Director().HP, 3);

  cat().Attack(&Girl());
  EXPECT_EQ(Director().HP, 2);
  EXPECT_FALSE(cat().IsActive);
  EXPECT_EQ(Shows(), "Attack");
  h.StepSeconds(1);  // her immunity is over; the enemy is still reacting
  // With IsActive still false, neither call does anything: the director stays at 2 and the enemy
  // at 2. Had the second not passed first, her immunity alone could explain the unchanged life
  // count.
  cat().Attack(&Girl());
  cat().Hit_Damage();
  EXPECT_EQ(Director().HP, 2);
  EXPECT_FLOAT_EQ(cat().HP, 2);

  // Idle ends the reaction, so the next hit counts again and takes HP from 2 to 1.
  cat().Idle();
  cat().Hit_Damage();
  EXPECT_FLOAT_EQ(cat().HP, 1);
}

// The enemy is spent by the act of attacking, not by its success: IsActive goes false even though
// the director keeps all 3 lives.
TEST_F(Enemies, AttackOnAnImmuneGirlCostsNoLifeButStillSpendsTheEnemy) {
  LoadEnemy({});
  Ctrl().isInvisible = true;
  cat().Attack(&Girl());
  EXPECT_EQ(Director().HP, 3);
  EXPECT_FALSE(cat().IsActive);
}

TEST_F(Enemies, DetectReactsToTheGirlOnlyWhileReady) {
  LoadEnemy({}, {Obj("Crate")});
  cat().Play();
  cat().Detect(&Find("Crate"));
  EXPECT_EQ(Shows(), "Idle");
  cat().Detect(&Girl());
  EXPECT_EQ(Shows(), "Detect");
  cat().Idle();
  // Cleared after Idle, because Idle makes the enemy ready again and would undo it. Idle also
  // leaves "Detect", so a wrong reaction would show up in the last check.
  cat().IsActive = false;
  cat().Detect(&Girl());
  EXPECT_EQ(Shows(), "Idle");
}

TEST_F(Enemies, StopFreezesEverythingAndPlayStartsTheAnimatorAfterItsWait) {
  // AnimWait delays only the animator, AnimSpeed is the speed Stop is expected to leave on it, and
  // the effect is given by its object name.
  LoadEnemy({{"AnimWait", 0.5}, {"AnimSpeed", 2}, {"Attck_Effect", "Effect"}},
            {Obj("Effect")});
  eng::GameObject& obj = Find("Cat");
  obj.AddComponent<Move2D>();
  obj.AddComponent<EnemyControl>();
  auto* motion = obj.AddComponent<TweenAnimation>();
  motion->EndValue = {0, 1, 0};
  motion->Loops = -1;
  // Lets the three components just added start before Stop has to find and halt them.
  h.StepFrames(1);
  cat().Stop();
  auto* ani = obj.GetComponent<eng::Animator>();
  EXPECT_FALSE(Find("Effect").ActiveSelf());
  EXPECT_FLOAT_EQ(ani->GetSpeed(), 2);
  EXPECT_FALSE(ani->Enabled());
  EXPECT_FALSE(obj.GetComponent<Move2D>()->Enabled());
  EXPECT_FALSE(obj.GetComponent<EnemyControl>()->Enabled());
  // The tween is paused rather than ended, which is what allows Play to carry it on.
  EXPECT_TRUE(motion->IsPaused());

  cat().Play();
  EXPECT_TRUE(obj.GetComponent<Move2D>()->Enabled());
  EXPECT_TRUE(obj.GetComponent<EnemyControl>()->Enabled());
  EXPECT_TRUE(motion->IsPlaying());
  // Movers and tween run again at once, but the animator waits: at 0.4 s it is still off, at 0.6 s
  // the wait of 0.5 s is over.
  h.StepSeconds(0.4f);
  EXPECT_FALSE(ani->Enabled());
  h.StepSeconds(0.2f);
  EXPECT_TRUE(ani->Enabled());
}

// At 4 units in 2 s the motion covers 2 units in the first second. After the pause, 1.1 s is
// enough for the other 2; a motion that began again from the start would have got only to about
// 2.2.
TEST_F(Enemies, AStoppedMotionHoldsItsPlaceAndGoesOnFromThereOnPlay) {
  LoadEnemy({});
  auto* motion = Find("Cat").AddComponent<TweenAnimation>();
  motion->EndValue = {4, 0, 0};
  motion->Duration = 2;
  // An even pace is what puts the half-way point at half the time; with another ease the check for
  // 2 could fail.
  motion->Ease = "Linear";
  h.StepFrames(1);
  cat().Play();
  h.StepSeconds(1);
  cat().Stop();
  const float held = Find("Cat").transform().Position().x;
  EXPECT_NEAR(held, 2, 0.1);
  h.StepSeconds(1);
  EXPECT_FLOAT_EQ(Find("Cat").transform().Position().x, held);
  cat().Play();
  h.StepSeconds(1.1f);
  EXPECT_FLOAT_EQ(Find("Cat").transform().Position().x, 4);
}

// Uses the director's own start sequence: play begins 3 s after the first frame.
class SleepingEnemies : public LevelWorld {
 protected:
  // No frame is stepped and the director is not held, so each test counts its time from the start
  // of the director's sequence. Move2D is there to show by its flag and its position whether the
  // cat is frozen.
  void SetUp() override {
    Load({Obj("Cat", {EnemyAnim(), {{"type", "Enemy"}, {"IsSleep", true}}, {{"type", "Move2D"}}})});
  }
  eng::GameObject& cat() { return Find("Cat"); }
};

// The cat is shown at 1 s and watched until about 2.5 s, where it must not have moved. The last
// 0.6 s crosses the 3 s mark, and the director's start of play must then wake both mover and
// animator.
TEST_F(SleepingEnemies, ShownBeforePlayItStaysFrozenUntilTheDirectorStartsPlay) {
  EXPECT_FALSE(cat().ActiveSelf());
  h.StepSeconds(1);
  cat().SetActive(true);
  h.StepFrames(2);
  EXPECT_FALSE(cat().GetComponent<Move2D>()->Enabled());
  const float x = cat().transform().Position().x;
  h.StepSeconds(1.5f);
  EXPECT_FLOAT_EQ(cat().transform().Position().x, x);
  h.StepSeconds(0.6f);  // past 3 s
  EXPECT_EQ(Director().STATE, "Playing");
  EXPECT_TRUE(cat().GetComponent<Move2D>()->Enabled());
  EXPECT_TRUE(cat().GetComponent<eng::Animator>()->Enabled());
}

TEST_F(SleepingEnemies, ShownDuringPlayItStartsOnItsFirstFrame) {
  // Past the 3 s mark the start of play has already gone by, so a cat shown now has to notice the
  // running state by itself.
  h.StepSeconds(3.2f);
  ASSERT_EQ(Director().STATE, "Playing");
  cat().SetActive(true);
  h.StepFrames(2);
  EXPECT_TRUE(cat().GetComponent<Move2D>()->Enabled());
  EXPECT_TRUE(cat().GetComponent<eng::Animator>()->Enabled());
  EXPECT_LT(cat().transform().Position().x, 0);
}

// ---- movers ----

class Movers : public LevelWorld {
 protected:
  // A platform from x = -10 to 10 whose top is at y = -0.5; a walker on it facing -x.
  void LoadWalker(bool cliffTurn, json more = json::array()) {
    more.push_back(Obj("Platform", {Box(20, 1, false)}, {{"tag", "Ground"}, {"position", {0, -1, 0}}}));
    more.push_back(Obj("Walker", {{{"type", "Move2D"}, {"IsCliffTurn", cliffTurn}}}));
    Load(std::move(more));
    h.StepFrames(1);
    HoldDirector("Playing");
  }
  eng::Transform& walker() { return Find("Walker").transform(); }
  // Lowest x the walker reaches in `seconds`.
  float MinXOver(float seconds) {
    float lowest = walker().Position().x;
    // Samples after every frame at 60 frames a second, because the turning point lies in the
    // middle of the run and the final position would not show it.
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      h.StepFrames(1);
      lowest = std::min(lowest, walker().Position().x);
    }
    return lowest;
  }
};

// -15 after 5 s means 3 units a second. The edge at -10 is passed after about 3.3 s, and the x
// scale of 1 shows that no turn took place.
TEST_F(Movers, WalkerWithoutCliffTurnWalksOffTheEdge) {
  LoadWalker(false);
  h.StepSeconds(5);
  EXPECT_NEAR(walker().Position().x, -15, 0.1);
  EXPECT_FLOAT_EQ(walker().LocalScale().x, 1);
}

TEST_F(Movers, WalkerTurnsAtTheEdgeOfItsPlatform) {
  LoadWalker(true);
  // A y scale of 2 makes the reset visible; with 1 the check below could not tell a reset from an
  // untouched scale.
  walker().SetLocalScale({1, 2, 1});
  const float lowest = MinXOver(5);
  EXPECT_GT(lowest, -10);
  EXPECT_LT(lowest, -9);
  EXPECT_EQ(walker().LocalScale(), (eng::Vec3{-1, 1, 1}));  // y and z scales reset by the turn
  EXPECT_GT(walker().Position().x, lowest + 1);
}

// `what` becomes the test's name, `tag` goes on the obstacle, and `turns` says whether the walker
// must turn back before it.
struct AheadCase {
  const char* what;
  const char* tag;
  bool turns;
};
class WalkerAhead : public Movers, public ::testing::WithParamInterface<AheadCase> {};

TEST_P(WalkerAhead, TurnsBeforeTaggedThingsOnlyAndNeverForUntaggedOnes) {
  // A body in its way at x = -3; its near face at -2.5.
  LoadWalker(true, {Obj("Thing", {{{"type", "Rigidbody2D"}, {"BodyType", "Static"}}, Box(1, 1, false)},
                        {{"tag", GetParam().tag}, {"position", {-3, 0, 0}}})});
  // At 3 units a second an unhindered walker gets to about -6 in 2 s, hence the bound of -5.5 for
  // the untagged case; one that turns must do so before the near face.
  const float lowest = MinXOver(2);
  if (GetParam().turns) {
    EXPECT_GT(lowest, -2.5f);
    EXPECT_LT(lowest, -1.4f);
    EXPECT_FLOAT_EQ(walker().LocalScale().x, -1);
  } else {
    EXPECT_LT(lowest, -5.5f);
  }
}

// gtest builds the test names from `what`, so each value must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(EachTag, WalkerAhead,
                         ::testing::Values(AheadCase{"Wall", "Ground", true}, AheadCase{"Enemy", "Enemy", true},
                                           AheadCase{"Untagged", "Untagged", false}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(Movers, WalkerTurnsInFrontOfTheGirl) {
  LoadWalker(true);
  Girl().transform().SetPosition({-3, 0, 0});
  const float lowest = MinXOver(2);
  EXPECT_GT(lowest, -2.5f);
  EXPECT_FLOAT_EQ(walker().LocalScale().x, -1);
}

// Without gravity the velocity comes from the pushes and the jump alone. Speed_Max is given as
// positive 5 although the runner goes towards -x, so the limit applies to the size of the speed;
// pushing stops once it is passed, hence the slight overshoot.
TEST_F(Movers, EnemyControlPushesUpToItsLimitInItsDirectionAndJumpsOnce) {
  Load({Obj("Runner",
            {AnimatorWith({"Idle", "Jump"}), {{"type", "Rigidbody2D"}, {"GravityScale", 0}}, Box(1, 1, false),
             {{"type", "EnemyControl"}, {"Speed", {-1, 0}}, {"Speed_Max", {5, 0}}, {"JumpForce", {0, 300}}}},
            {{"position", {0, 10, 0}}})});
  h.StepSeconds(3);
  auto* body = Find("Runner").GetComponent<eng::Rigidbody2D>();
  EXPECT_LT(body->Velocity().x, -5);
  EXPECT_GT(body->Velocity().x, -5.25f);  // a push of 5 a frame is 0.1 units/s per step at most
  Find("Runner").SendMessage("Jump");
  h.StepFrames(2);
  // One force of 300 over one physics step of 0.02 s: for a mass of 1 that is 6. A jump applied in
  // two steps would give twice as much.
  EXPECT_NEAR(body->Velocity().y, 300 * 0.02f / body->Mass(), 1e-3);
  EXPECT_EQ(StateOf("Runner"), "Jump");
}

TEST_F(Movers, MoveStepsPerFrameAlongItsOwnAxisOnlyWhilePlaying) {
  // "Turned" has its own x axis pointing to world -x, so the same positive speed must carry it the
  // other way.
  Load({Obj("Cloud", {{{"type", "Move"}, {"X_Speed", 0.1}}}),
        Obj("Turned", {{{"type", "Move"}, {"X_Speed", 0.1}}}, {{"rotation", {0, 0, 180}}}),
        Obj("Off", {{{"type", "Move"}, {"X_Speed", 0.1}, {"IsActive", false}}})});
  h.StepFrames(1);
  HoldDirector("Ready");
  for (const char* state : {"Ready", "Bossing", "Menu", "End", "Clear"}) {
    Director().STATE = state;
    h.StepFrames(5);
  }
  EXPECT_FLOAT_EQ(Find("Cloud").transform().Position().x, 0);
  Director().STATE = "Playing";
  // Ten frames of 0.1 make 1 unit; the speed is a distance per frame, not per second.
  h.StepFrames(10);
  EXPECT_NEAR(Find("Cloud").transform().Position().x, 1.0f, 1e-4);
  EXPECT_NEAR(Find("Turned").transform().Position().x, -1.0f, 1e-4);
  EXPECT_FLOAT_EQ(Find("Off").transform().Position().x, 0);
}

}  // namespace
