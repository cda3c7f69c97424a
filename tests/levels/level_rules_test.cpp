// The rules a level is built on, with the level's own templates (assets/Level): an enemy is
// a threat to an idle player and a jump beside it defeats it; a checkpoint cannot be jumped
// over; a fall costs one heart and puts her back, held for the Ready; the last heart knocks her
// down; a knock-back stops short of an edge; an idle player at a wall is told to jump.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/app/Harness.h"
#include "engine/core/Api.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Collider2D.h"
#include "game/foundation/Remember.h"
#include "game/level/enemies/Enemy.h"
#include "game/play/JumpHint.h"
#include "game/play/Play_Manager.h"
#include "game/play/StartCue.h"
#include "game/player/PlayerControl.h"
#include "tests/levels/PlayedScene.h"

namespace {

using nlohmann::json;

using playedscene::Floor;
using playedscene::Placed;

class LevelRules : public playedscene::PlayedScene {
 protected:
  void Load(const json& extra) { PlayedScene::Load(extra, "Rules"); }
  // Runs until she passes x (or `seconds` pass), jumping once when she reaches `jumpAt`.
  void RunTo(float x, float jumpAt = 1e9f, float seconds = 8) {
    bool jumped = false;
    h.StepUntil(
        [&] {
          if (!jumped && X() >= jumpAt) {
            h.PressJump();
            jumped = true;
          }
          return X() >= x;
        },
        seconds);
  }
};

struct EnemyCase {
  const char* tmpl;
  float y;            // above the floor's top
  bool brief = false;  // removed a while after it starts (AfterDestroy): here it waits longer
};

class EnemyThreat : public LevelRules, public ::testing::WithParamInterface<EnemyCase> {};

TEST_P(EnemyThreat, AnIdlePlayerLosesOneHeartToItAndAJumpBesideItDefeatsIt) {
  const EnemyCase c = GetParam();
  // Two of the same enemy: she runs into the first, and jumps beside the second.
  const json longer = c.brief ? json{{"override", {{"AfterDestroy", {{"Delay", 60}}}}}} : json::object();
  Load({Floor("Floor", -20, 200), Placed(c.tmpl, "First", 16, 4 + c.y, longer),
        Placed(c.tmpl, "Second", 90, 4 + c.y, longer)});
  RunTo(30);
  EXPECT_EQ(director->HP, 2) << "running into it costs one heart, once";
  h.StepSeconds(1);
  EXPECT_EQ(eng::FindObject("First"), nullptr) << "an enemy that struck is spent";

  // The jump as she comes near (it looks up at her first: its tell).
  bool told = false;
  h.StepUntil(
      [&] {
        if (eng::GameObject* e = eng::FindObject("Second"))
          if (auto* anim = e->GetComponent<eng::Animator>()) told = told || anim->CurrentStateName() == "Detect";
        eng::GameObject* e = eng::FindObject("Second");
        return !e || X() >= e->transform().Position().x - 2.5f;
      },
      15);
  EXPECT_TRUE(told) << "the enemy shows it has seen her before she reaches it";
  ASSERT_NE(eng::FindObject("Second"), nullptr);
  ASSERT_EQ(director->HP, 2);
  h.PressJump();
  h.StepSeconds(2);
  EXPECT_EQ(director->HP, 2) << "the shout of a jump beside it defeats it before it touches her";
  EXPECT_EQ(eng::FindObject("Second"), nullptr);
  EXPECT_GT(X(), 50);
}

INSTANTIATE_TEST_SUITE_P(Kinds, EnemyThreat,
                         ::testing::Values(EnemyCase{"Level/Enemy_Walker", 0.7f}, EnemyCase{"Level/Enemy_Jumper", 0.7f},
                                           EnemyCase{"Level/Enemy_Mover", 0.9f, true}),
                         [](const auto& info) { return std::string(info.param.tmpl).substr(12); });

// The companion dropped onto her head falls through her to the floor, and neither body
// pushes the other as they run: they share a pass group.
TEST_F(LevelRules, TheCompanionNeverTouchesHer) {
  Load(json::array({Floor("Floor", -20, 60), Placed("Level/Companion", "Companion", 4, 9)}));
  const eng::GameObject* companion = eng::FindObject("Companion");
  ASSERT_NE(companion, nullptr);
  const auto* own = companion->GetComponent<eng::Collider2D>();
  const auto* hers = girl().gameObject().GetComponent<eng::Collider2D>();
  ASSERT_TRUE(own && hers);
  EXPECT_NE(own->PassGroup(), 0);
  EXPECT_EQ(own->PassGroup(), hers->PassGroup());
  // On the floor (its box's bottom at y 4), not on her head (at about y 5.6).
  EXPECT_LT(companion->transform().Position().y, 4.8f);
  EXPECT_NEAR(Y(), 4 + 0.28f + 0.8f, 0.05f);  // she stands on the floor, not pressed into it
}

TEST_F(LevelRules, AJumpOverACheckpointStillPassesIt) {
  Load({Floor("Floor", -20, 200), Placed("Level/CheckPoint", "CheckPoint_A", 14, 5.08)});
  // Take off 3 units before it: at its x she is at the top of her jump, her feet far above
  // the 3-unit area a checkpoint used to have.
  float highest = 0;
  bool jumped = false;
  h.StepUntil(
      [&] {
        if (X() >= 11 && !jumped) {
          h.PressJump();
          jumped = true;
        }
        if (X() >= 13.5f && X() <= 14.5f) highest = std::max(highest, Y());
        return X() >= 20;
      },
      8);
  EXPECT_GT(highest, 9) << "she went over it high";
  EXPECT_EQ(Remember::In()->Get("CheckPoint"), "CheckPoint_A");
}

TEST_F(LevelRules, AFallCostsOneHeartAndPutsHerBackAtTheLastCheckpoint) {
  // Ground, a checkpoint, then a pit with the fall zone under it; the last heart knocks her down.
  Load({Floor("Start", -20, 30), Floor("Far", 40, 200), Placed("Level/CheckPoint", "CheckPoint_A", 20, 5.08),
        {{"name", "Fall_Zone"},
         {"position", {100, -4, 0}},
         {"components",
          {{{"type", "BoxCollider2D"}, {"Size", {400, 2}}, {"IsTrigger", true}},
           {{"type", "Send2Function"}, {"_Event", {{{"target", "Girl"}, {"op", "Trigger_Fall"}}}}}}}}});
  const StartCue* cue = eng::FindObjectOfType<StartCue>();
  ASSERT_NE(cue, nullptr);
  for (int heart = 3; heart > 1; --heart) {
    ASSERT_TRUE(h.StepUntil([&] { return director->HP == heart - 1; }, 10)) << "she falls into the pit";
    EXPECT_NEAR(X(), 20, 0.2f) << "put back at the checkpoint";
    EXPECT_GT(Y(), 4.5f);
    EXPECT_EQ(director->STATE, "Playing");
    // She stands through the second of "Ready...", and a tap meanwhile does not throw her off.
    h.StepFrames(2);
    EXPECT_EQ(cue->Showing(), "Ready...");
    h.PressJump();
    h.StepSeconds(0.9f);
    EXPECT_NEAR(X(), 20, 0.2f) << "held for the Ready";
    EXPECT_EQ(girl().grounded, 0) << "a tap during the Ready is not a jump";
    EXPECT_EQ(cue->Showing(), "Ready...");
    h.StepSeconds(0.3f);
    EXPECT_EQ(cue->Showing(), "Go!");
    h.StepFrames(40);
    EXPECT_GT(Y(), 4.5f) << "standing on the ground, not knocked back into the pit";
    EXPECT_GT(X(), 20.5f) << "and running again";
  }
  ASSERT_TRUE(h.StepUntil([&] { return director->STATE == "End"; }, 10)) << "the last heart ends the run";
  EXPECT_EQ(director->HP, 0);
}

// A hit near an edge behind her knocks her back only as far as the ground goes; on a long
// flat she flies back the full way.
TEST_F(LevelRules, AKnockBackNeverThrowsHerIntoTheGapBehind) {
  Load({Floor("Before", -20, -4), Floor("Floor", 0, 200)});
  RunTo(5);
  girl().Damage_Effect();
  h.StepSeconds(1.5f);
  EXPECT_GT(Y(), 4.5f) << "still on the floor, at x " << X();
  EXPECT_GT(X(), 0.5f);

  RunTo(60);
  const float before = X();
  girl().Damage_Effect();
  h.StepSeconds(0.45f);
  EXPECT_LT(X(), before - 5) << "the full knock-back on open ground";
}

// A player who does not tap is told how: stopped against a wall, the hint shows over the
// jump button; it is gone as soon as she jumps, and never shows while she runs.
TEST_F(LevelRules, AnIdlePlayerAtAWallGetsTheJumpHint) {
  Load({Floor("Floor", -20, 200),
        {{"name", "Wall"}, {"tag", "Ground"}, {"position", {14, 5, 0}},
         {"components", {{{"type", "BoxCollider2D"}, {"Size", {2, 2}}}}}}});
  const JumpHint* hint = eng::FindObjectOfType<JumpHint>();
  ASSERT_NE(hint, nullptr);
  ASSERT_NE(hint->_Hint.Get(), nullptr);
  bool early = false;
  h.StepUntil(
      [&] {
        early = early || hint->_Hint->ActiveInHierarchy();
        return X() > 11;
      },
      5);
  EXPECT_FALSE(early) << "no hint while she runs";
  ASSERT_TRUE(h.StepUntil([&] { return hint->_Hint->ActiveInHierarchy(); }, 3)) << "stopped at the wall, the hint shows";
  EXPECT_LT(X(), 13);
  h.PressJump();
  h.StepFrames(3);
  EXPECT_FALSE(hint->_Hint->ActiveInHierarchy()) << "gone once she jumps";
  h.StepSeconds(2);
  EXPECT_GT(X(), 16) << "over the wall";
  EXPECT_FALSE(hint->_Hint->ActiveInHierarchy());
}

TEST_F(LevelRules, ALiftCarriesHerUpAndDownAndAJumpOntoItLands) {
  // The lift's top rises from y 4.3 to 7.3 and back in 3.2 s; she stands on it from the start.
  Load({Floor("Floor", -20, 2), Placed("Level/Lift", "Lift", 4, 4)});
  girl().moveX = 0;  // she stands still: only the lift moves her
  eng::GameObject* lift = eng::FindObject("Lift");
  float low = 1e9f, high = -1e9f;
  for (int i = 0; i < 200; ++i) {
    h.StepFrames(1);
    low = std::min(low, Y());
    high = std::max(high, Y());
    EXPECT_NEAR(Y() - lift->transform().Position().y, 1.38f, 0.15f) << "she rides on its top, frame " << i;
  }
  EXPECT_GT(high - low, 2.6f) << "carried up and down";
  EXPECT_NEAR(X(), 4, 0.01f);

  // A jump from the lift while it moves: she comes down on it and both jumps are hers again.
  girl().Jump();
  ASSERT_TRUE(h.StepUntil([&] { return girl().grounded == 1; }, 1));
  EXPECT_TRUE(h.StepUntil([&] { return girl().grounded == 0; }, 3)) << "landing on a moving floor counts";
  EXPECT_NEAR(Y() - lift->transform().Position().y, 1.38f, 0.15f);
}

}  // namespace
