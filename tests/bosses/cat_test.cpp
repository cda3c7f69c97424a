// The cat's draws, loops, knock-down and scripted third phase, on the real level.
#include <cmath>
#include <deque>
#include <limits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/FollowCamera.h"
#include "game/bosses/BossKitten.h"
#include "game/bosses/Boss_1.h"
#include "game/foundation/Remember.h"
#include "tests/bosses/BossFixture.h"

namespace {

using bosstest::CatLevel;

// Hands out the given draws in order, then `rest` for ever; counts every draw taken.
struct Draws {
  std::deque<float> next;
  float rest = 0;
  int taken = 0;
  float operator()() {
    ++taken;
    if (next.empty()) return rest;
    const float r = next.front();
    next.pop_front();
    return r;
  }
};

int Count(const char* name) {
  int n = 0;
  for (BossKitten* k : eng::FindObjectsOfType<BossKitten>())
    if (k->gameObject().Name() == name) ++n;
  return n;
}

struct DrawCase {
  int phase;
  std::vector<float> draws;  // the running draw, then the kitten draw of a spawn jump
  const char* starts;        // "Attack_CRT", "ChulsanJump_CRT" or "Run_CRT"
  int kittens, rideBabies;   // dropped by the spawn jump
};

class CatDraws : public CatLevel, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(CatDraws, TheRunningDrawPicksTheMoveByStrictComparisons) {
  const DrawCase& c = GetParam();
  HoldGirl();
  BossCat& cat = Cat("Cat_1");
  cat.Spawn_On_Cue = false;
  auto draws = std::make_shared<Draws>();
  draws->next.assign(c.draws.begin(), c.draws.end());
  cat.SetDrawSource([draws] { return (*draws)(); });
  if (c.phase == 2)
    cat.Active_Boss_2();
  else
    cat.Active_Boss();
  // The back jump takes 0.5 s; the first running frame draws at its end.
  h.StepSeconds(0.5f);
  ASSERT_TRUE(h.StepUntil([&] { return draws->taken >= 1; }, 0.2f));
  for (const char* r : {"Attack_CRT", "ChulsanJump_CRT"})
    EXPECT_EQ(cat.IsRoutineRunning(r), std::string(c.starts) == r) << r;
  if (std::string(c.starts) == "Run_CRT") {
    EXPECT_TRUE(cat.IsRoutineRunning("Run_CRT"));
  }
  h.StepSeconds(1.2f);
  EXPECT_EQ(Count("Boss_Kitten(Clone)"), c.kittens);
  EXPECT_EQ(Count("Boss_RideBaby(Clone)"), c.rideBabies);
}

INSTANTIATE_TEST_SUITE_P(
    Odds, CatDraws,
    // 99 is no attack in the first phase (the test is strictly greater), but above 95 it drops a kitten.
    ::testing::Values(DrawCase{1, {99, 0}, "ChulsanJump_CRT", 1, 0}, DrawCase{1, {100}, "Attack_CRT", 0, 0},
                      DrawCase{1, {95}, "Run_CRT", 0, 0},
                      // 105 is above every draw: the first phase never drops the rarer kitten.
                      DrawCase{1, {95.5f, 100}, "ChulsanJump_CRT", 1, 0},
                      DrawCase{2, {98.5f, 10}, "ChulsanJump_CRT", 1, 0}, DrawCase{2, {98.6f}, "Attack_CRT", 0, 0},
                      DrawCase{2, {90}, "Run_CRT", 0, 0}, DrawCase{2, {90.5f, 60}, "ChulsanJump_CRT", 1, 0},
                      DrawCase{2, {90.5f, 60.5f}, "ChulsanJump_CRT", 0, 1}));

TEST_F(CatLevel, PhaseOneNeverDropsTheRarerKittenWhateverItDraws) {
  HoldGirl();
  BossCat& cat = Cat("Cat_1");
  cat.Spawn_On_Cue = false;
  // Only spawn jumps, each with the highest kitten draw there is.
  cat.SetDrawSource([] { return 100.0f; });
  cat.Attack_Per = 100;
  cat.Active_Boss();
  cat.Attack_Per = 100;  // Active_Boss set the phase-1 odds; keep the attack out of reach
  h.StepSeconds(6);
  EXPECT_GE(cat.Drops(), 4);
  EXPECT_EQ(Count("Boss_RideBaby(Clone)"), 0);
}

TEST_F(CatLevel, ASecondActivationRunsASecondLoopBesideTheFirst) {
  HoldGirl();
  BossCat& cat = Cat("Cat_1");
  auto draws = std::make_shared<Draws>();  // always 0: the cat only runs
  cat.SetDrawSource([draws] { return (*draws)(); });
  cat.Active_Boss();
  h.StepSeconds(1);
  int before = draws->taken;
  h.StepFrames(30);
  EXPECT_EQ(draws->taken - before, 30) << "one loop draws once a frame";

  cat.Active_Boss_2();
  EXPECT_EQ(cat.Phase, 2);
  h.StepSeconds(0.6f);
  before = draws->taken;
  h.StepFrames(30);
  EXPECT_EQ(draws->taken - before, 60) << "the first loop goes on beside the new one";
}

TEST_F(CatLevel, CuesWaitForTheMoveUnderWayAndHoldStopsTheDraws) {
  HoldGirl();
  BossCat& cat = Cat("Cat_1");
  auto draws = std::make_shared<Draws>();
  draws->next = {100};  // an attack at once
  cat.SetDrawSource([draws] { return (*draws)(); });
  cat.Active_Boss();
  h.StepSeconds(0.6f);
  ASSERT_TRUE(cat.IsRoutineRunning("Attack_CRT"));
  cat.Hold_Boss();
  cat.Drop_Kitten();
  h.StepSeconds(3);
  EXPECT_EQ(cat.Drops(), 0) << "no drop cuts an attack short";
  h.StepSeconds(2.5f);  // the attack (4 s) and the back jump (0.5 s) are over
  EXPECT_EQ(cat.Drops(), 1);
  h.StepSeconds(1.5f);
  const int taken = draws->taken;
  h.StepSeconds(1);
  EXPECT_EQ(draws->taken, taken) << "a held cat draws nothing";
  cat.Free_Boss();
  h.StepFrames(5);
  EXPECT_GT(draws->taken, taken);
}

TEST_F(CatLevel, AKnockDownInThePhaseThreeSequenceStopsItWhereItIs) {
  const float p = HoldGirl();
  BossCat& cat = Cat("Cat_3");
  Harmless(cat);
  cat.Active_Boss_3();
  h.StepSeconds(11);  // into the rolls of the second round, no jump under way
  const int step = cat.Attack_3_Step();
  ASSERT_GE(step, 8);
  Director().Hit_Damage(3);
  const float y0 = cat.transform().LocalPosition().y;
  h.StepFrames(2);
  EXPECT_FALSE(cat.IsRoutineRunning("Attack_3_CRT"));
  EXPECT_EQ(AnimOf(cat), "Spin");
  h.StepSeconds(2.1f);
  const eng::Vec3 up = cat.transform().LocalPosition();
  EXPECT_NEAR(up.y, y0 + 30, 0.5f);
  h.StepSeconds(5);
  // Nothing moves it again: the next steps of the sequence never come.
  EXPECT_EQ(cat.transform().LocalPosition().x, up.x);
  EXPECT_EQ(cat.transform().LocalPosition().y, up.y);
  EXPECT_EQ(cat.Attack_3_Step(), step);
  (void)p;
}

TEST_F(CatLevel, OutBossLeapsUpRollsBackPastHerAndIsGone) {
  const float p = HoldGirl();
  BossCat& cat = Cat("Cat_2");
  Harmless(cat);
  const int jumps = Plays("BossCat_Jump");
  cat.Out_Boss();
  h.StepSeconds(1);
  EXPECT_NEAR(cat.transform().LocalPosition().y, 30, 0.5f);
  h.StepSeconds(0.5f);
  EXPECT_NEAR(cat.transform().LocalPosition().x, p + 33, 0.2f);
  EXPECT_NEAR(cat.transform().LocalPosition().y, 0, 0.2f) << "down on her road";
  EXPECT_EQ(Plays("BossCat_Jump"), jumps + 1);
  h.StepSeconds(1.9f);
  EXPECT_NEAR(cat.transform().LocalPosition().x, p - 7, 0.5f) << "its own X - 40";
  h.StepSeconds(0.2f);
  EXPECT_EQ(bosstest::Find("Boss_Field/Cat_2"), nullptr);
}

// ---- the spin attack of the first two phases ----

struct AttackMark {
  float at;  // seconds after the attack's draw
  float x;   // the cat's X then, from hers
};

struct AttackCase {
  int phase;
  std::vector<AttackMark> marks;
  float backJumpAt;  // the next back jump starts
};

class CatAttack : public CatLevel, public ::testing::WithParamInterface<AttackCase> {};

TEST_P(CatAttack, LeapsSpinsAndRollsToItsMarksThenJumpsBack) {
  const AttackCase& c = GetParam();
  const float p = HoldGirl();
  BossCat& cat = Cat("Cat_3");  // on her road: a roll passes through her, so it must not hurt here
  Harmless(cat);
  auto draws = std::make_shared<Draws>();
  draws->next = {100};
  cat.SetDrawSource([draws] { return (*draws)(); });
  c.phase == 2 ? cat.Active_Boss_2() : cat.Active_Boss();
  ASSERT_TRUE(h.StepUntil([&] { return draws->taken >= 1; }, 1));
  ASSERT_TRUE(cat.IsRoutineRunning("Attack_CRT"));
  const int spins = Plays("BossCat_Spin");
  float t = 0;
  for (const AttackMark& m : c.marks) {
    h.StepFrames(static_cast<int>(std::lround((m.at - t) * 60)));
    t = m.at;
    EXPECT_NEAR(cat.transform().LocalPosition().x, p + m.x, 1e-3f) << "at " << m.at << " s";
  }
  h.StepFrames(static_cast<int>(std::lround((c.backJumpAt - t) * 60)) - 1);
  EXPECT_TRUE(cat.IsRoutineRunning("Attack_CRT"));
  h.StepFrames(1);
  EXPECT_FALSE(cat.IsRoutineRunning("Attack_CRT"));
  EXPECT_TRUE(cat.IsRoutineRunning("BackJump_CRT"));
  EXPECT_EQ(Plays("BossCat_Spin") - spins, c.phase == 2 ? 4 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Phases, CatAttack,
    ::testing::Values(
        // Leap (1 s), spin (0.5 s), one long roll far past her (1 s of 1.5), a rest at +40.
        AttackCase{1, {{1, 33}, {2.5f, -20}, {3, 40}}, 4},
        // The second phase rolls short of her, ahead, short again and far ahead.
        AttackCase{2, {{1, 33}, {2.3f, 2}, {4.5f, 50}, {5.3f, 2}, {7.5f, 40}}, 8.5f}),
    [](const auto& info) { return "Phase" + std::to_string(info.param.phase); });

TEST_F(CatLevel, TheEntranceHaltsHerLetsHerGlareAndHandsBackOnTheBossMusic) {
  auto* boss = bosstest::Find("Boss")->GetComponent<Boss_1>();
  ASSERT_NE(boss, nullptr);
  boss->Trigger_Warning();
  EXPECT_EQ(Director().STATE, "Bossing");
  EXPECT_TRUE(eng::Log::Contains("Boss: 1"));
  boss->Intro_Boss();
  h.StepFrames(1);
  PlayerControl* ctrl = Director().Ctrl();
  EXPECT_FALSE(ctrl->IsActive);
  h.StepFrames(388);  // 6.5 s is 390 frames
  EXPECT_EQ(Plays("Girl_Bubu"), 0);
  h.StepFrames(1);
  EXPECT_EQ(Plays("Girl_Bubu"), 1);
  EXPECT_EQ(ctrl->_Anim->CurrentStateName(), "Angry");
  EXPECT_EQ(Plays("Boss_1"), 0);
  h.StepSeconds(3);
  EXPECT_EQ(Plays("Boss_1"), 1);
  EXPECT_EQ(Remember::In()->Get("Play_BGM"), "Boss_1");
  EXPECT_EQ(Director().STATE, "Playing");
  EXPECT_TRUE(ctrl->IsActive);
  h.StepSeconds(2);
  auto* cam = eng::FindObjectOfType<eng::FollowCamera>();
  // The level asks for a closer view than the wide one the entrance gives by default.
  EXPECT_FLOAT_EQ(cam->FieldOfView, 56);
  EXPECT_FLOAT_EQ(cam->ScreenX, 0.22f);
}

// ---- the third phase, step by step, against its table ----

constexpr float kNone = std::numeric_limits<float>::quiet_NaN();

struct Row {
  const char* anim;  // "" keeps the animation
  bool jumpSound, spinSound;
  float place;
  float jumpTo, jumpHeight;
  int hops;
  bool reset;
  float spin, spinTime;
  float sweepTo, sweepTime;
  float wait;
};

// Offsets from her X at the start of each step.
const Row kPhase3[] = {
    {"Spin", true, false, kNone, 33, 5, 2, false, 0, 0, kNone, 0, 1},
    {"", false, true, kNone, kNone, 0, 0, false, 2880, 0.5f, kNone, 0, 0.5f},
    {"", false, false, kNone, kNone, 0, 0, true, 11520, 1, 0, 0.8f, 1},
    {"", false, true, kNone, kNone, 0, 0, false, 11520, 1, 45, 1, 1},
    {"", false, true, kNone, kNone, 0, 0, false, 11520, 1, 0, 0.8f, 1},
    {"", false, true, kNone, kNone, 0, 0, false, 11520, 1, 55, 1, 1},
    {"Idle", false, false, 40, kNone, 0, 0, false, 0, 0, kNone, 0, 3},
    {"Spin", true, false, kNone, 33, 6, 4, false, 0, 0, kNone, 0, 1},
    {"", false, true, kNone, kNone, 0, 0, false, 2880, 0.5f, kNone, 0, 0.5f},
    {"", false, false, kNone, kNone, 0, 0, true, 5760, 0.9f, 0, 0.8f, 0.9f},
    {"", false, true, kNone, kNone, 0, 0, false, 5760, 1, 45, 0.9f, 0.9f},
    {"", false, true, kNone, kNone, 0, 0, false, 5760, 1, 0, 0.8f, 0.9f},
    {"", false, true, kNone, kNone, 0, 0, false, 5760, 1, 45, 0.9f, 0.9f},
    {"", false, true, kNone, kNone, 0, 0, false, 5760, 1, -10, 0.8f, 0.9f},
    {"", false, true, 40, kNone, 0, 0, false, 11520, 1, -10, 0.8f, 0.9f},
    {"", false, true, 40, kNone, 0, 0, false, 11520, 1, -10, 0.8f, 0.9f},
    {"", false, true, 40, kNone, 0, 0, false, 11520, 1, -10, 0.8f, 0.9f},
    {"Idle", false, false, 40, kNone, 0, 0, false, 0, 0, kNone, 0, 3},
    {"Spin", true, false, kNone, 33, 7, 7, false, 0, 0, kNone, 0, 1},
    {"", false, true, kNone, kNone, 0, 0, false, 2880, 0.5f, kNone, 0, 0.5f},
    {"", false, false, kNone, kNone, 0, 0, true, 5760, 0.9f, 0, 0.8f, 0.9f},
    {"", false, true, kNone, kNone, 0, 0, false, 5760, 1, 45, 0.9f, 0.9f},
    {"", false, true, kNone, kNone, 0, 0, false, 5760, 1, 0, 0.8f, 0.9f},
    {"", false, true, kNone, kNone, 0, 0, false, 5760, 1, 45, 0.9f, 0.9f},
    {"", false, true, kNone, kNone, 0, 0, false, 5760, 1, -10, 0.8f, 0.9f},
    {"", false, true, 40, kNone, 0, 0, false, 11520, 1, -10, 0.8f, 0.8f},
    {"", false, true, 40, kNone, 0, 0, false, 11520, 1, -10, 0.8f, 0.8f},
    {"", false, true, 50, kNone, 0, 0, false, 11520, 1, -10, 0.8f, 0.8f},
    {"", false, true, 40, kNone, 0, 0, true, 5760, 0.9f, 0, 0.8f, 0.9f},
    {"", false, true, kNone, kNone, 0, 0, false, 5760, 1, 45, 0.9f, 0.9f},
    {"", false, true, kNone, kNone, 0, 0, false, 5760, 1, 0, 0.8f, 0.9f},
    {"", false, true, kNone, kNone, 0, 0, false, 5760, 1, 45, 0.9f, 0.9f},
    {"", false, true, kNone, kNone, 0, 0, false, 5760, 1, -10, 0.8f, 0.9f},
    {"", false, true, 40, kNone, 0, 0, false, 11520, 1, -10, 0.8f, 0.8f},
    {"", false, true, 40, kNone, 0, 0, false, 11520, 1, -10, 0.8f, 0.8f},
    {"", false, true, 40, kNone, 0, 0, false, 11520, 1, -10, 0.8f, 0.8f},
    {"End", false, false, 60, kNone, 0, 0, false, 0, 0, kNone, 0, 3},
};

TEST_F(CatLevel, PhaseThreeFollowsItsTableStepForStep) {
  constexpr int kSteps = sizeof(kPhase3) / sizeof(kPhase3[0]);
  static_assert(kSteps == 37);
  const float p = HoldGirl();
  BossCat& cat = Cat("Cat_3");
  Harmless(cat);
  eng::Transform& t = cat.transform();
  const float base = t.LocalPosition().y;
  const float dt = h.FrameTime();

  int jumps = Plays("BossCat_Jump"), spins = Plays("BossCat_Spin");  // before the step starts
  cat.Active_Boss_3();
  int frame = 0;  // frames since the sequence started
  int startFrame = 0;
  for (int k = 0; k < kSteps; ++k) {
    const Row& r = kPhase3[k];
    SCOPED_TRACE("step " + std::to_string(k + 1));
    // Each step starts when the waits before it have passed, to the frame.
    ASSERT_EQ(cat.Attack_3_Step(), k + 1) << "at frame " << frame;
    EXPECT_EQ(frame, startFrame);
    EXPECT_EQ(Plays("BossCat_Jump"), jumps + (r.jumpSound ? 1 : 0));
    EXPECT_EQ(Plays("BossCat_Spin"), spins + (r.spinSound ? 1 : 0));
    // What the step did at once: the place and the reset; a spin starts within one turn.
    if (!std::isnan(r.place)) {
      EXPECT_NEAR(t.LocalPosition().x, p + r.place, 1e-3f);
    }
    const float z0 = t.LocalEuler().z;
    if (r.spin != 0) {
      if (r.reset) {
        EXPECT_EQ(z0, 0.0f);
      }
      EXPECT_LT(z0, 360.0f);
    }
    const float x0 = t.LocalPosition().x;
    const int waitFrames = static_cast<int>(std::lround(r.wait / dt));
    float top = t.LocalPosition().y, last = top;
    bool wentUp = false;
    int hops = 0;
    for (int i = 1; i <= waitFrames; ++i) {
      if (i == waitFrames) {
        jumps = Plays("BossCat_Jump");
        spins = Plays("BossCat_Spin");
      }
      h.StepFrames(1);
      ++frame;
      if (i == waitFrames) break;  // the next step has begun
      const eng::Vec3 at = t.LocalPosition();
      if (i == 1) {
        if (r.anim[0]) {
          EXPECT_EQ(AnimOf(cat), r.anim);
        }
        // One frame in: a Linear spin has turned its share, a sweep has left its start.
        if (r.spin != 0) {
          EXPECT_NEAR(t.LocalEuler().z, z0 + (r.spin - z0) * dt / r.spinTime, 0.5f);
        }
        if (!std::isnan(r.sweepTo)) {
          EXPECT_NEAR(at.x, x0 + (p + r.sweepTo - x0) * (1 - std::pow(1 - dt / r.sweepTime, 2.0f)), 0.05f);
        }
      }
      top = std::max(top, at.y);
      // A hop is a rise and then a fall.
      if (at.y > last + 1e-4f) wentUp = true;
      if (at.y < last - 1e-4f && wentUp) {
        ++hops;
        wentUp = false;
      }
      last = at.y;
      // The sweep ends where it aimed: her X when the step started, plus the offset.
      if (!std::isnan(r.sweepTo) && i == static_cast<int>(std::lround(r.sweepTime / dt))) {
        EXPECT_NEAR(at.x, p + r.sweepTo, 1e-3f);
      }
      if (i == waitFrames - 1) {
        if (!std::isnan(r.jumpTo)) {
          EXPECT_NEAR(top, base + r.jumpHeight, 0.1f);
          EXPECT_EQ(hops, r.hops);
          EXPECT_NEAR(at.x, p + r.jumpTo, std::fabs(p + r.jumpTo - x0) * dt * 1.01f + 1e-3f);
        } else {
          EXPECT_NEAR(at.y, base, 1e-3f) << "the height not named is kept";
        }
      }
    }
    startFrame += waitFrames;
  }
  EXPECT_EQ(cat.Attack_3_Step(), 0) << "the sequence has ended";
  EXPECT_FALSE(cat.IsRoutineRunning("Attack_3_CRT"));
  h.StepSeconds(2);
  EXPECT_EQ(AnimOf(cat), "End") << "it stays in End until it is sent away";
  EXPECT_NEAR(t.LocalPosition().x, p + 60, 1e-3f);
}

}  // namespace

// ---- what the kittens and the cat's touch do to her ----

namespace {

// She runs on the long flat road of the first phase, where no gap can end a test early.
void OnTheFlat(eng::GameObject& girl) {
  const eng::Vec3 p = girl.transform().Position();
  girl.transform().SetPosition({120, p.y, p.z});
}

BossKitten* DropKittenAhead(float x, float y) {
  eng::GameObject* k = eng::Instantiate("Level/Boss_Kitten");
  if (!k) return nullptr;
  k->transform().SetPosition({x, y, 0});
  return k->GetComponent<BossKitten>();
}

}  // namespace

TEST_F(CatLevel, AKittenSitsRearsUpWhenSheNearsThenChargesAndHerShoutDefeatsIt) {
  OnTheFlat(Girl());
  const eng::Vec3 girl = Girl().transform().Position();
  BossKitten* k = DropKittenAhead(girl.x + 30, girl.y + 6);
  ASSERT_NE(k, nullptr);
  eng::Handle<BossKitten> kitten(k);
  h.StepSeconds(0.7f);
  EXPECT_STREQ(kitten->Stage(), "Sit");
  const float road = girl.y - 1.08f;  // her feet
  EXPECT_NEAR(kitten->transform().Position().y, road + kitten->Feet, 0.05f) << "on the road";
  const float sitX = kitten->transform().Position().x;
  ASSERT_TRUE(h.StepUntil([&] { return std::string(kitten->Stage()) == "Tell"; }, 5));
  EXPECT_LE(sitX - Girl().transform().Position().x, kitten->Tell_Distance + 0.2f);
  h.StepFrames(1);
  EXPECT_EQ(kitten->gameObject().GetComponent<eng::Animator>()->CurrentStateName(), "Detect");
  EXPECT_EQ(kitten->transform().Position().x, sitX) << "the tell stands still";
  ASSERT_TRUE(h.StepUntil([&] { return std::string(kitten->Stage()) == "Charge"; }, 1.1f));
  h.StepFrames(10);
  EXPECT_LT(kitten->transform().Position().x, sitX);
  // A jump just before it comes shouts, and the shout reaches it before it reaches her.
  ASSERT_TRUE(h.StepUntil([&] { return kitten->transform().Position().x - Girl().transform().Position().x < 2.6f; }, 3));
  h.PressJump();
  ASSERT_TRUE(h.StepUntil([&] { return !kitten; }, 2));
  EXPECT_EQ(Director().HP, 3);
}

TEST_F(CatLevel, AKittenThatReachesHerCostsOneHeartAndIsSpent) {
  if (eng::Transform* shout = Girl().transform().Find("Shout")) shout->gameObject().SetActive(false);
  OnTheFlat(Girl());
  const eng::Vec3 girl = Girl().transform().Position();
  eng::Handle<BossKitten> kitten(DropKittenAhead(girl.x + 25, girl.y + 6));
  ASSERT_TRUE(h.StepUntil([&] { return Director().HP < 3; }, 8));
  EXPECT_EQ(Director().HP, 2);
  ASSERT_TRUE(h.StepUntil([&] { return !kitten; }, 1));
  h.StepSeconds(1);
  EXPECT_EQ(Director().HP, 2);
}

TEST_F(CatLevel, ARollAlongHerRoadCostsOneHeartAPass) {
  HoldGirl();
  BossCat& cat = Cat("Cat_3");
  cat.Out_Boss();  // it comes down ahead of her and rolls back past her
  h.StepSeconds(3.6f);
  EXPECT_EQ(Director().HP, 2);
}

TEST_F(CatLevel, ARollOnTheBankPassesOverHerWhileSheRuns) {
  HoldGirl();
  BossCat& cat = Cat("Cat_1");
  cat.Spawn_On_Cue = true;
  auto draws = std::make_shared<Draws>();
  draws->next = {100};
  cat.SetDrawSource([draws] { return (*draws)(); });
  cat.Active_Boss();
  h.StepSeconds(5);  // the whole attack, back past her and up again
  EXPECT_EQ(Director().HP, 3);
}
