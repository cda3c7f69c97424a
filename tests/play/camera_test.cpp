// Camera changes remembered for a retry, the shake, camera triggers, bounds, the height
// limit and the two material animations.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/play/CameraConfinerBG.h"
#include "game/play/CameraConfinerLink.h"
#include "game/play/CameraLimit.h"
#include "game/play/Trigger_Camera.h"
#include "tests/play/PlayFixture.h"

namespace {

using playtest::Level;

// The second change is made at 1 s, so the samples at 1.95 s and 2.05 s after it lie just before
// and just after the end of a two-second tween. A first tween left running would still be pulling
// the value towards 100 while the second one pulls it to 40.
TEST_F(Level, ASecondCameraChangeReplacesTheFirstAndEndsTwoSecondsAfterIt) {
  BeginPlaying();
  Cam().FieldOfView = 60;
  Director().Change_CameraFieldOfView(100);
  // The target is stored at the call itself, before any frame has moved the view. That is what
  // lets a retry in the middle of a zoom start from the end value.
  EXPECT_EQ(Mem().Get("Play_CameraFoV"), "100");
  h.StepSeconds(1);
  const float midway = Cam().FieldOfView;
  EXPECT_GT(midway, 60);
  EXPECT_LT(midway, 100);
  Director().Change_CameraFieldOfView(40);
  EXPECT_EQ(Mem().Get("Play_CameraFoV"), "40");
  h.StepSeconds(1.95f);
  EXPECT_GT(Cam().FieldOfView, 40);
  h.StepSeconds(0.1f);
  EXPECT_FLOAT_EQ(Cam().FieldOfView, 40);
}

// Both changes are asked for in the same frame. If they shared one tween, the Y change would
// cancel the X change and ScreenX would stop short of 0.3. The wait of 2.05 s is just over the
// length of the tween.
TEST_F(Level, ScreenXAndYTweenSeparatelySoBothReachTheirTargets) {
  BeginPlaying();
  Director().Change_CameraScreenX(0.3f);
  Director().Change_CameraScreenY(0.7f);
  EXPECT_EQ(Mem().Get("Play_ScreenX"), "0.3");
  EXPECT_EQ(Mem().Get("Play_ScreenY"), "0.7");
  h.StepSeconds(2.05f);
  EXPECT_FLOAT_EQ(Cam().ScreenX, 0.3f);
  EXPECT_FLOAT_EQ(Cam().ScreenY, 0.7f);
}

// The reload comes 0.5 s into a zoom from 60 to 100, when the view is still on its way. One frame
// after it the view must already be 100, read from the stored target, and the check half a second
// later would catch a tween started again from some other value.
TEST_F(Level, ARetryDuringAZoomStartsAtItsTargetWithoutATween) {
  BeginPlaying();
  Cam().FieldOfView = 60;
  Director().Change_CameraFieldOfView(100);
  h.StepSeconds(0.5f);
  ASSERT_TRUE(Load());  // what the retry's reload does
  h.StepFrames(1);
  EXPECT_FLOAT_EQ(Cam().FieldOfView, 100);
  h.StepSeconds(0.5f);
  EXPECT_FLOAT_EQ(Cam().FieldOfView, 100);
}

TEST_F(Level, TheFollowTargetChangesAtOnceAndIsNotRemembered) {
  BeginPlaying();
  eng::GameObject* boss = eng::CreateObject("Boss");
  Director().Change_CameraFollow(boss);
  EXPECT_EQ(Cam().Follow.Get(), boss);
  EXPECT_EQ(Mem().Get("Play_Follow"), "");
}

// The first sample is taken straight after StartRoutine, before any step, so the routine must do
// its first frame inside that call. Index i therefore holds frame i + 1. The gain moves by 0.1 a
// frame: 0.1 on frame 1, 1.5 on frame 15, then down to about 0 on frame 30.
TEST_F(Level, AShakeRisesForFifteenFramesFallsForFifteenAndEndsOnTheThirtyFirst) {
  BeginPlaying();
  Director().StartRoutine(Director().Shake_Camera(0.5f), "Shake_Camera");
  std::vector<float> seen = {Cam().AmplitudeGain};
  bool runningOnFrame30 = false;
  for (int i = 0; i < 30; ++i) {
    h.StepFrames(1);
    seen.push_back(Cam().AmplitudeGain);
    // This has to be asked inside the loop, while frame 30 is the current one. The routine still
    // has one frame to go there, in which it sets the gain to exactly 0.
    if (seen.size() == 30) runningOnFrame30 = Director().IsRoutineRunning("Shake_Camera");
  }
  EXPECT_FLOAT_EQ(seen[0], 0.1f);    // frame 1
  EXPECT_FLOAT_EQ(seen[13], 1.4f);   // frame 14
  EXPECT_FLOAT_EQ(seen[14], 1.5f);   // frame 15
  EXPECT_FLOAT_EQ(seen[15], 1.4f);   // frame 16
  // Fifteen steps of 0.1 down from 1.5 leave a small rounding remainder in a float, hence the
  // tolerance here and the exact comparison for frame 31.
  EXPECT_NEAR(seen[29], 0, 1e-6f);  // frame 30
  EXPECT_TRUE(runningOnFrame30);
  EXPECT_EQ(seen[30], 0.0f);  // frame 31: exactly 0
  EXPECT_FALSE(Director().IsRoutineRunning("Shake_Camera"));
  // Covers frames 2 to 15. Index 15 is frame 16, where the gain already falls, so the loop must
  // stop before it.
  for (size_t i = 1; i < 15; ++i) EXPECT_GT(seen[i], seen[i - 1]) << i;
}

TEST_F(Level, AHitRestartsTheShakeFromItsBeginning) {
  BeginPlaying();
  Director().Hit_Damage(1);
  h.StepFrames(10);
  // The hit itself gives the first 0.1 and ten frames add 0.1 each, which makes 1.1.
  EXPECT_NEAR(Cam().AmplitudeGain, 1.1f, 1e-5f);
  h.StepSeconds(0.6f);
  Director().Hit_Damage(1);
  EXPECT_FLOAT_EQ(Cam().AmplitudeGain, 0.1f);
  // The hit counts as frame 1, so the shake reaches exactly 0 after 30 steps. The 31st step shows
  // that it stays there.
  h.StepFrames(31);
  EXPECT_EQ(Cam().AmplitudeGain, 0.0f);
}

TEST_F(Level, TheMaterialAnimationsRunOnceTheLevelIsPlayed) {
  Begin();
  auto glow = std::make_shared<eng::Material>();
  auto outline = std::make_shared<eng::Material>();
  // The materials are handed over between Begin() and the start of play, because the animations
  // pick them up when STATE turns to Playing.
  Director().SpriteGlow_Mat = glow;
  Director().SpriteOutline_Mat = outline;
  ASSERT_TRUE(h.StepUntil([this] { return Director().STATE == "Playing"; }, 5));
  // The -1 is the fallback for a property that was not written, so reading 0 shows that the sweep
  // has set its starting value.
  EXPECT_FLOAT_EQ(glow->GetFloat("_ShineLocation", -1), 0);
  h.StepSeconds(0.55f);
  EXPECT_FLOAT_EQ(glow->GetFloat("_ShineLocation"), 1);
  h.StepSeconds(1.0f);  // 1.55 s: the next sweep has begun
  EXPECT_LT(glow->GetFloat("_ShineLocation"), 0.5f);
  const float angle = outline->GetFloat("_Angle");
  h.StepFrames(10);
  EXPECT_FLOAT_EQ(outline->GetFloat("_Angle") - angle, 30);
  // Ten frames add 30, so the angle grows by 3 a frame. Gra is one such step ahead of the
  // material, which means the material is written first and Gra is raised afterwards.
  EXPECT_FLOAT_EQ(Director().Gra, outline->GetFloat("_Angle") + 3);
}

// ---- camera triggers ----

TEST_F(Level, ACameraTriggerChangesOnlyItsNonZeroValuesAndOnlyForTheGirl) {
  BeginPlaying();
  Cam().ScreenX = 0.5f;
  Cam().ScreenY = 0.5f;
  Cam().FieldOfView = 60;
  eng::GameObject* area = eng::CreateObject("CameraArea");
  auto* trigger = area->AddComponent<Trigger_Camera>();
  // Screen_Y and Camera_FoV keep their defaults here. A value of 0 means that the trigger leaves
  // that part of the framing alone.
  trigger->Screen_X = 0.3f;
  eng::GameObject* rock = eng::CreateObject("Rock");
  auto* rockCollider = rock->AddComponent<eng::BoxCollider2D>();
  // The rock goes in first, while the key is still unset. After the girl's entry this check could
  // no longer tell who had written it.
  trigger->OnTriggerEnter2D(*rockCollider);
  EXPECT_EQ(Mem().Get("Play_ScreenX"), "");
  trigger->OnTriggerEnter2D(*GirlObj().GetComponent<eng::BoxCollider2D>());
  EXPECT_EQ(Mem().Get("Play_ScreenX"), "0.3");
  EXPECT_EQ(Mem().Get("Play_ScreenY"), "");
  EXPECT_EQ(Mem().Get("Play_CameraFoV"), "");
  h.StepSeconds(2.1f);
  EXPECT_FLOAT_EQ(Cam().ScreenX, 0.3f);
  EXPECT_FLOAT_EQ(Cam().ScreenY, 0.5f);
  EXPECT_FLOAT_EQ(Cam().FieldOfView, 60);
}

TEST_F(Level, TheGirlRunningIntoACameraTriggerZoomsOut) {
  nlohmann::json doc = playtest::LevelScene();
  // This one goes through the physics instead of calling the handler. The box is 1 wide around x =
  // 3, so it spans 2.5 to 3.5 in the way of the girl, who starts at x = 0, and it is 10 high so
  // that she cannot pass over it. The 8 s limit includes the three-second start.
  doc["objects"].push_back({{"name", "Zoom"},
                            {"position", {3, 1, 0}},
                            {"components",
                             {{{"type", "BoxCollider2D"}, {"Size", {1, 10}}, {"IsTrigger", true}},
                              {{"type", "Trigger_Camera"}, {"Camera_FoV", 80}}}}});
  ASSERT_TRUE(h.engine().Scenes().LoadFromJson("Level_1_2", doc));
  ASSERT_TRUE(h.StepUntil([this] { return Mem().Get("Play_CameraFoV") == "80"; }, 8));
  EXPECT_EQ(Director().STATE, "Playing");
}

// ---- bounds and height limit ----

nlohmann::json BoundsScene(bool backgroundFirst, bool withBackground = true) {
  // The outline points are local to the object, which stands at x = 10, so world positions differ
  // from the listed ones by 10.
  nlohmann::json bg = {{"name", "BG"},
                       {"position", {10, 0, 0}},
                       {"components",
                        {{{"type", "SpriteRenderer"}},
                         {{"type", "PolygonCollider2D"}, {"IsTrigger", true}, {"Points", {{0, 0}, {40, 0}, {40, 20}, {0, 20}}}},
                         {{"type", "CameraConfinerBG"}}}}};
  nlohmann::json cam = {{"name", "Camera"},
                        {"components", {{{"type", "FollowCamera"}}, {{"type", "CameraConfiner"}}, {{"type", "CameraConfinerLink"}}}}};
  nlohmann::json objects = nlohmann::json::array();
  // The place in the array is the creation order, the one thing that differs between the two runs
  // of the confiner test.
  if (backgroundFirst && withBackground) objects.push_back(bg);
  objects.push_back(cam);
  if (!backgroundFirst && withBackground) objects.push_back(bg);
  return {{"objects", objects}};
}

TEST(CameraBounds, TheConfinerTakesTheBackgroundOutlineWhicheverComesFirst) {
  for (bool first : {true, false}) {
    // A new engine for each order keeps the objects of the first round out of the searches by type
    // in the second.
    eng::Harness h;
    ASSERT_TRUE(h.engine().Scenes().LoadFromJson("Bounds", BoundsScene(first)));
    auto* confiner = eng::FindObjectOfType<eng::CameraConfiner>();
    auto* bg = eng::FindObjectOfType<CameraConfinerBG>();
    EXPECT_EQ(confiner->BoundingShape.Get(), &bg->gameObject()) << first;
    ASSERT_EQ(confiner->Points.size(), 4u);
    // Local point (40, 0) plus the position (10, 0) of the object gives (50, 0). A confiner that
    // copied the points without the offset would fail here.
    EXPECT_EQ(confiner->WorldPoints()[1], (eng::Vec2{50, 0}));
    EXPECT_TRUE(bg->gameObject().GetComponent<eng::SpriteRenderer>()->Enabled());
    // The outline is linked during the load, but the sprite is switched off in the first frame, so
    // the load alone must leave it visible.
    h.StepFrames(1);
    EXPECT_FALSE(bg->gameObject().GetComponent<eng::SpriteRenderer>()->Enabled());
  }
}

TEST(CameraBounds, ALevelWithoutBackgroundBoundsLeavesTheCameraFree) {
  eng::Harness h;
  ASSERT_TRUE(h.engine().Scenes().LoadFromJson("Bounds", BoundsScene(true, false)));
  EXPECT_FALSE(eng::FindObjectOfType<eng::CameraConfiner>()->BoundingShape);
  // Runs the camera with an empty shape. The check is simply that updating it does no harm.
  h.StepFrames(2);
}

TEST(CameraLimitTest, HoldsItsObjectAtTheMinimumHeightOnlyWhileTheTargetIsBelowIt) {
  eng::Harness h;
  eng::GameObject* target = eng::CreateObject("Girl");
  eng::GameObject* follower = eng::CreateObject("CamTarget");
  auto* limit = follower->AddComponent<CameraLimit>();
  limit->_Target = target;
  // The minimum is 2, the component's own default. With the target at 1 the follower is lifted
  // from 0.5 to 2 and keeps x and z. With the target at exactly 2 it stays at 0.5, although it is
  // itself below the minimum, since the height of the target decides and not its own. With the
  // target at 5 nothing moves.
  struct Case {
    float targetY;
    eng::Vec3 start;
    eng::Vec3 after;
  } cases[] = {{1, {4, 0.5f, -2}, {4, 2, -2}}, {2, {4, 0.5f, -2}, {4, 0.5f, -2}}, {5, {4, 7, -2}, {4, 7, -2}}};
  for (const Case& c : cases) {
    target->transform().SetPosition({0, c.targetY, 0});
    follower->transform().SetPosition(c.start);
    h.StepFrames(1);
    EXPECT_EQ(follower->transform().Position(), c.after) << c.targetY;
  }
  limit->_Target = nullptr;  // no target: nothing to hold
  h.StepFrames(1);
}

}  // namespace
