// The tentacle fight as a player on a phone sees it: the entrance in view, the girl large
// enough to read, and a put-back that never leaves her at the creeping tentacle's tip.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/CameraMath.h"
#include "engine/tween/Tween.h"
#include "game/foundation/Remember.h"
#include "tests/boss2/Boss2Level.h"

namespace {

using boss2test::Boss2Level;
using boss2test::kGround;

eng::Vec2 HalfView(eng::Camera& cam, eng::Vec2 screen) {
  return eng::CameraMath::HalfExtentsAtDepth(cam.FieldOfView, screen.x / screen.y, -cam.Position().z);
}

// She runs into the entrance's trigger as a player does; the boss appears, rides and
// crashes in view (not past the right edge, not up under the timer), at each screen shape.
TEST(EntranceView, TheBossArrivesInViewAtEveryScreenShape) {
  Boss2Level level;
  ASSERT_TRUE(level.ok);
  ASSERT_TRUE(level.h.StepUntil([&] { return level.Boss().IsRoutineRunning("Intro_CRT"); }, 20));
  eng::Vec2& screen = eng::Engine::Current().GetPlatform().screenSize;
  const eng::Vec2 before = screen;
  const eng::Vec2 shapes[] = {{1600, 900}, {1200, 900}, {1950, 900}};
  int frame = 0;
  std::string fault;
  level.h.StepUntil(
      [&] {
        screen = shapes[(frame++ / 30) % 3];
        eng::Camera* cam = eng::Camera::Main();
        if (cam && fault.empty()) {
          const eng::Vec3 c = cam->Position();
          const eng::Vec2 half = HalfView(*cam, screen);
          const eng::Vec3 b = level.Boss().transform().Position();
          const float w = 2.25f;  // half the boss's picture
          // Its picture inside the view, its top below the HUD's strip (the top eighth).
          if (b.x + w > c.x + half.x || b.x - w < c.x - half.x || b.y + 2 * w > c.y + half.y * 0.75f)
            fault = "the boss at " + std::to_string(b.x) + ", " + std::to_string(b.y) + " is out of view at frame " +
                    std::to_string(frame);
        }
        return !level.Boss().IsRoutineRunning("Intro_CRT");
      },
      20);
  screen = before;
  EXPECT_TRUE(fault.empty()) << fault;
}

// Once the fight's view is on, she is at least a tenth of the view's height, in the run and
// in the arena.
TEST(FightView, SheIsATenthOfTheViewsHeightInTheRunAndTheArena) {
  Boss2Level level;
  ASSERT_TRUE(level.ok);
  auto girlShare = [&] {
    eng::Camera* cam = eng::Camera::Main();
    float top = -1e9f, bottom = 1e9f;
    for (eng::SpriteRenderer* s : level.Girl().GetComponentsInChildren<eng::SpriteRenderer>()) {
      if (!s->Enabled() || !s->gameObject().ActiveInHierarchy()) continue;
      top = std::max(top, s->GetBounds().Max().y);
      bottom = std::min(bottom, s->GetBounds().Min().y);
    }
    return (top - bottom) / (2 * HalfView(*cam, {1600, 900}).y);
  };
  // She runs into the entrance as a player does.
  ASSERT_TRUE(level.h.StepUntil([&] { return level.Boss().IsRoutineRunning("Intro_CRT"); }, 20));
  ASSERT_TRUE(level.h.StepUntil([&] { return !level.Boss().IsRoutineRunning("Intro_CRT"); }, 20));
  level.h.StepSeconds(2.5f);
  EXPECT_GE(girlShare(), 0.1f) << "in the run";
  level.HoldGirlAt(boss2test::kCentreX - 20);
  level.Boss().Active_Phase_3();
  level.h.StepSeconds(3);
  EXPECT_GE(girlShare(), 0.1f) << "in the arena";
  // The arena's view keeps to her, with the hovering boss and the ground in it.
  eng::Camera* cam = eng::Camera::Main();
  const eng::Vec2 half = HalfView(*cam, {1200, 900});
  auto* follow = level.Director()._VirtualCamera.Get();
  EXPECT_EQ(follow->Follow.Get(), &level.Find("Arena_View"));
  EXPECT_NEAR(cam->Position().x, boss2test::kCentreX - 20, 0.5f);
  EXPECT_LT(cam->Position().y - half.y, kGround - 1);
  EXPECT_GT(cam->Position().y + half.y, boss2test::kCentreY + 4.5f);
}

// A put-back in the chase near the creeping tentacle: the tip goes back to 14 units behind
// her and creeps on after a second; put back far behind its tip, the tentacle is left alone.
TEST(CreepingTentacle, APutBackNeverLeavesHerAtItsTip) {
  Boss2Level level;
  ASSERT_TRUE(level.ok);
  eng::GameObject& tip = level.Find("Creeper/Tentacle_1");
  level.HoldGirlAt(540);
  level.Boss().Active_Tentacle_1();
  level.h.StepSeconds(1.5f);
  // The tip just behind the gaps' checkpoint, where she is put back.
  const float checkpoint = level.At("CheckPoint_Gaps").x;
  auto tipTo = [&](float x) {
    eng::Vec3 local = tip.transform().LocalPosition();
    local.x += x - tip.transform().Position().x;
    tip.transform().SetLocalPosition(local);
  };
  tipTo(checkpoint - 2);
  Remember::In()->Set("CheckPoint", "CheckPoint_Gaps");
  level.Ctrl().Put_Back();
  level.h.StepFrames(2);
  const float girl = level.Girl().transform().Position().x;
  EXPECT_NEAR(girl, checkpoint, 0.5f);
  EXPECT_NEAR(girl - tip.transform().Position().x, 14, 0.3f) << "the tip waits 14 units behind her";
  const float still = tip.transform().Position().x;
  level.h.StepSeconds(0.9f);
  EXPECT_NEAR(tip.transform().Position().x, still, 0.01f) << "for a second";
  level.h.StepSeconds(1.1f);
  EXPECT_NEAR(tip.transform().Position().x - still, 8.9f, 0.5f) << "then creeps on at its speed";

  // Put back with the tip far ahead of her: it creeps on where it is.
  level.HoldGirlAt(checkpoint + 30);
  level.h.StepFrames(1);
  eng::Tweens::KillAll(tip, false);
  tipTo(checkpoint + 20);
  level.Ctrl().Put_Back();
  level.h.StepFrames(2);
  EXPECT_NEAR(tip.transform().Position().x, checkpoint + 20, 0.01f) << "left where it is, ahead of her";
}

}  // namespace
