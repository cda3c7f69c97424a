// The fight before the arena: the entrance, the hovering, the creeping tentacle and the
// taunting pair, each started the way the level's triggers start it.
#include "Boss2Level.h"
#include "engine/render/FollowCamera.h"
#include "engine/ui/CanvasGroup.h"
#include "game/foundation/Remember.h"
#include "game/foundation/Tags.h"

namespace boss2test {
namespace {

// (Tests stand her clear of the level's trigger areas at x 20, 24, 60, 200, 485 and 650.)

TEST(Entrance, StopsHerShowsTheBossAndStartsTheFightMusicAndCamera) {
  Boss2Level level;
  level.HoldGirlAt(30);
  level.Ctrl().SetEnabled(true);
  level.Ctrl().isInvisible = false;
  level.Ctrl().IsActive = true;
  level.Boss().Intro_Boss();
  EXPECT_FALSE(level.Ctrl().IsActive);
  level.h.StepSeconds(6.45f);
  EXPECT_GE(level.Plays("BossEnter"), 1) << "the boss banner";
  EXPECT_EQ(level.Plays("Girl_Laugh"), 0);
  level.h.StepSeconds(0.1f);
  EXPECT_EQ(level.Plays("Girl_Laugh"), 1);
  level.h.StepFrames(1);
  EXPECT_EQ(level.State("Girl"), "Laugh");
  level.h.StepSeconds(3.05f);
  EXPECT_EQ(level.State("Boss_2"), "Ride");
  level.h.StepSeconds(0.5f);
  EXPECT_EQ(level.Plays("Crash"), 1);
  EXPECT_EQ(level.State("Girl"), "Surprize");
  EXPECT_FALSE(level.Ctrl().IsActive);
  level.h.StepSeconds(3.5f);
  EXPECT_TRUE(level.Ctrl().IsActive) << "handed back 13.5 s after the entrance began";
  EXPECT_EQ(Remember::In()->Get("Play_BGM"), "Boss_2");
  // The level's close view, remembered for a retry.
  EXPECT_EQ(Remember::In()->Get("Play_CameraFoV"), "56");
  EXPECT_EQ(Remember::In()->Get("Play_ScreenX"), "0.3");
  EXPECT_EQ(Remember::In()->Get("Play_ScreenY"), "0.57");
  EXPECT_GE(level.Plays("Boss_2"), 1);
  level.h.StepSeconds(2.1f);
  const auto* cam = level.Find("Camera").GetComponent<eng::FollowCamera>();
  EXPECT_NEAR(cam->FieldOfView, 56, 0.5f);
}

TEST(Hovering, TheBossKeepsAheadOfHerAndHigh) {
  Boss2Level level;
  level.HoldGirlAt(100);
  level.Boss().Active_Boss();
  // It hops for ever (one hop of height 1 a second) on the same spot while she stands.
  level.h.StepSeconds(2.05f);
  EXPECT_NEAR(level.At("Boss_2").x, 110, 0.05f);
  EXPECT_NEAR(level.At("Boss_2").y, 20, 1.01f);
  // Called again, it starts over instead of running twice.
  level.Girl().transform().SetPosition({150, kGround + 1.08f, 0});
  level.Boss().Active_Boss();
  level.h.StepSeconds(1.05f);
  EXPECT_NEAR(level.At("Boss_2").x, 160, 0.05f);
  level.Boss().Stop_Boss();
  level.Girl().transform().SetPosition({300, kGround + 1.08f, 0});
  level.h.StepSeconds(2);
  EXPECT_NEAR(level.At("Boss_2").x, 160, 0.05f) << "stopped";
}

TEST(CreepingTentacle, LungesThenCreepsAtItsSpeedUntilStopped) {
  Boss2Level level;
  level.HoldGirlAt(60);
  eng::GameObject& t = level.Find("Creeper/Tentacle_1");
  EXPECT_FALSE(t.ActiveSelf());
  level.Boss().Active_Tentacle_1();
  EXPECT_TRUE(t.ActiveSelf());
  EXPECT_EQ(level.Plays("Kick_Wind"), 1);
  level.h.StepSeconds(0.5f);
  EXPECT_GT(t.transform().LocalPosition().x, 105.5f) << "the lunge overshoots";
  level.h.StepSeconds(0.45f);
  EXPECT_NEAR(t.transform().LocalPosition().x, 105.5f, 0.1f);
  level.h.StepSeconds(10);
  // The creep waits out the lunge's second, then goes 8.9 units a second.
  EXPECT_NEAR(t.transform().LocalPosition().x, 105.5f + 8.9f * 9.95f, 0.2f);
  level.Boss().Stop_Boss();
  const float x = t.transform().LocalPosition().x;
  level.h.StepSeconds(1);
  EXPECT_FLOAT_EQ(t.transform().LocalPosition().x, x) << "a knock-down cancels its tweens";
}

float Green(Boss2Level& level, const std::string& tentacle) {
  return level.Find(tentacle + "/Body").GetComponent<eng::SpriteRenderer>()->GetColor().g;
}

TEST(TauntingPair, ThirtyTauntsRedderEachTimeThenThePairWithdraws) {
  Boss2Level level;
  level.HoldGirlAt(250);
  level.Boss().Active_Phase_2();
  EXPECT_TRUE(level.Find("Tentacle_2_0").ActiveSelf());
  EXPECT_NEAR(level.At("Tentacle_2_0").y, 50, 0.01f);
  EXPECT_NEAR(level.At("Tentacle_2_1").y, -20, 0.01f);
  level.h.StepSeconds(0.98f);
  EXPECT_NEAR(level.At("Tentacle_2_0").y, 38, 0.05f);
  EXPECT_NEAR(level.At("Tentacle_2_1").y, -18, 0.05f);
  level.h.StepSeconds(0.07f);
  EXPECT_NEAR(level.At("Tentacle_2_0").x, 250, 0.01f) << "the pair stays over her";
  EXPECT_TRUE(level.Find("Boss2_UI/Taunt_Window").ActiveSelf());
  level.h.StepSeconds(0.5f);
  EXPECT_NEAR(level.Find("Boss2_UI/Taunt_Window").GetComponent<eng::CanvasGroup>()->Alpha(), 0.5f, 0.01f);
  // The first taunt and rise take 0.5 and 0.4985 s; the tint follows the rise.
  level.h.StepSeconds(0.5f);
  EXPECT_NEAR(Green(level, "Tentacle_2_0"), 40.0f / 30.0f, 0.001f);
  // Walking on, the pair follows her.
  level.Girl().transform().SetPosition({300, kGround + 1.08f, 0});
  level.h.StepFrames(2);
  EXPECT_NEAR(level.At("Tentacle_2_1").x, 300, 0.01f);

  ASSERT_TRUE(level.h.StepUntil([&] { return !level.Boss().IsRoutineRunning("Phase_2_Pattern_CRT"); }, 40));
  EXPECT_EQ(level.Plays("Taunt"), 30);
  EXPECT_NEAR(Green(level, "Tentacle_2_0"), 11.0f / 30.0f, 0.001f);
  EXPECT_NEAR(Green(level, "Tentacle_2_1"), 11.0f / 30.0f, 0.001f);
  EXPECT_FALSE(level.Find("Boss2_UI/Taunt_Window").ActiveSelf());
  level.h.StepSeconds(1.05f);
  EXPECT_NEAR(level.At("Tentacle_2_0").y, 50, 0.05f);
  EXPECT_NEAR(level.At("Tentacle_2_1").y, -50, 0.05f);
  // Back to hovering low and far ahead.
  EXPECT_NEAR(level.At("Boss_2").y, 7, 1.01f);
}

TEST(TauntingPair, EndPhase2MidPatternLeavesTentaclesTintAndWindowAsTheyAre) {
  Boss2Level level;
  level.HoldGirlAt(250);
  level.Boss().Active_Phase_2();
  level.h.StepSeconds(6.2f);  // a few taunts in
  level.Boss().End_Phase_2();
  const float green = Green(level, "Tentacle_2_0");
  EXPECT_LT(green, 40.0f / 30.0f);
  level.h.StepSeconds(1.1f);  // the moves already started end where they were going
  const float upper = level.At("Tentacle_2_0").y, lower = level.At("Tentacle_2_1").y;
  EXPECT_TRUE(std::fabs(upper - 23) < 0.01f || std::fabs(upper - 35) < 0.01f) << upper;
  level.Girl().transform().SetPosition({400, kGround + 1.08f, 0});
  level.h.StepSeconds(5);
  EXPECT_FLOAT_EQ(Green(level, "Tentacle_2_0"), green);
  EXPECT_NEAR(level.At("Tentacle_2_0").y, upper, 0.01f);
  EXPECT_NEAR(level.At("Tentacle_2_1").y, lower, 0.01f);
  EXPECT_NEAR(level.At("Tentacle_2_0").x, 250, 0.01f) << "no longer follows her";
  EXPECT_TRUE(level.Find("Boss2_UI/Taunt_Window").ActiveSelf());
  // Hovering again, high and close.
  EXPECT_NEAR(level.At("Boss_2").y, 20, 1.01f);
  EXPECT_NEAR(level.At("Boss_2").x, 410, 0.05f);
}

TEST(Hurting, BossTentaclesAndShadowsCostAHeartButTheShoutCannotHurtThem) {
  struct Case {
    const char* what;
    const char* hurtArea;
  };
  for (const Case c : {Case{"boss", "Boss_2/HurtArea"}, Case{"shadow", "Shadow_0/HurtArea"},
                       Case{"creeping tentacle", "Creeper/Tentacle_1/HurtArea"}, Case{"upper tentacle", "Tentacle_2_0/HurtArea"}}) {
    SCOPED_TRACE(c.what);
    Boss2Level level;
    level.HoldGirlAt(300);
    level.Director().Trigger_Play();
    eng::GameObject& area = level.Find(c.hurtArea);
    // Shown where she stands.
    for (eng::Transform* t = &area.transform(); t; t = t->Parent()) t->gameObject().SetActive(true);
    level.h.StepFrames(2);
    level.Ctrl().isInvisible = false;
    const eng::Vec3 off = area.transform().Position() - level.Girl().transform().Position();
    eng::Transform* root = &area.transform();
    while (root->Parent()) root = root->Parent();
    root->SetPosition(root->Position() - off);
    level.h.StepFrames(3);
    EXPECT_EQ(level.Director().HP, 2);
    EXPECT_FALSE(area.CompareTag(Tags::Enemy)) << "the shout passes through it";
  }
}

}  // namespace
}  // namespace boss2test

namespace boss2test {
namespace {

float TipX(Boss2Level& level) { return level.At("Creeper/Tentacle_1").x; }

TEST(CreepingTentacle, BitesTheGirlItCatchesButNotTheOneWhoCatchesItFromBehind) {
  {
    Boss2Level level;
    level.HoldGirlAt(300);
    level.Director().Trigger_Play();
    level.Boss().Active_Tentacle_1();
    level.h.StepSeconds(1.2f);
    // Standing 8 units ahead of its tip: it reaches her in about a second.
    level.Ctrl().isInvisible = false;
    level.Girl().transform().SetPosition({TipX(level) + 8, kGround + 1.08f, 0});
    level.h.StepSeconds(1.5f);
    EXPECT_EQ(level.Director().HP, 2) << "caught";
  }
  {
    Boss2Level level;
    level.HoldGirlAt(300);
    level.Director().Trigger_Play();
    level.Boss().Active_Tentacle_1();
    level.h.StepSeconds(24);   // well past the boss and the gaps
    level.Boss().Stop_Boss();  // it lies still where it is
    const float tip = TipX(level);
    level.Girl().transform().SetPosition({tip - 20, kGround + 1.08f, 0});
    level.Ctrl().SetEnabled(true);
    level.Ctrl().isInvisible = false;
    level.Ctrl().IsActive = true;
    ASSERT_TRUE(level.h.StepUntil([&] { return level.Girl().transform().Position().x > tip + 4; }, 8));
    EXPECT_EQ(level.Director().HP, 3) << "she ran through it from behind";
  }
}

}  // namespace
}  // namespace boss2test
