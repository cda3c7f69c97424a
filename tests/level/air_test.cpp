// The air and light of a level: motes (fireflies, leaves, stars) that keep around the camera
// however far it goes without ever jumping inside the view, and that leave the game's random
// numbers alone; the hour's tint laid once over the scenery and never over the play.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "game/level/scenery/AmbientMotes.h"
#include "game/player/PlayerControl.h"
#include "game/level/scenery/StageLight.h"
#include "tests/level/LevelWorld.h"

using namespace leveltest;

namespace {

class Air : public LevelWorld {
 protected:
  // A camera stand-in to follow, and a rig of motes of `kind` around it.
  void LoadMotes(const std::string& kind, json extra = json::object()) {
    json c = {{"type", "AmbientMotes"}, {"Kind", kind}, {"_Follow", "Cam"}, {"Sprites", {"art/bg/stage2/firefly"}},
              {"Count", 30}, {"HalfWidth", 20}, {"Height", {2, 8}}, {"Depth", 3}, {"Speed", 1}};
    for (auto& [k, v] : extra.items()) c[k] = v;
    Load({Obj("Cam", json::array(), {{"position", {50, 5, -15}}}), Obj("Air", {c})});
    h.StepFrames(1);
  }
  AmbientMotes& Rig() { return *Find("Air").GetComponent<AmbientMotes>(); }
  float CamX() { return Find("Cam").transform().Position().x; }
};

TEST_F(Air, MotesFollowTheCameraForAnyDistanceAndOnlyJumpAtTheEdgeOfTheirSpan) {
  LoadMotes("Wander", {{"Drift", -0.5}});
  std::vector<eng::GameObject*> motes = Rig().Motes();
  ASSERT_EQ(motes.size(), 30u);
  std::vector<float> last;
  for (auto* m : motes) last.push_back(m->transform().Position().x);
  int jumps = 0;
  // Two thousand units to the right at a run's pace, then back to the left, faster.
  for (int frame = 0; frame < 12000; ++frame) {
    const float step = frame < 10000 ? 0.2f : -0.5f;
    eng::Transform& cam = Find("Cam").transform();
    cam.SetPosition(cam.Position() + eng::Vec3{step, 0, 0});
    h.StepFrames(1);
    for (size_t i = 0; i < motes.size(); ++i) {
      const eng::Vec3 p = motes[i]->transform().Position();
      // Within the span, allowing for its wander (1.6 x Speed) about its spot.
      ASSERT_LE(std::fabs(p.x - CamX()), 20 + 1.7f) << "mote " << i << " at frame " << frame;
      ASSERT_GE(p.y, 2 - 1.01f);
      ASSERT_LE(p.y, 8 + 1.01f);
      ASSERT_FLOAT_EQ(p.z, 3);
      if (std::fabs(p.x - last[i]) > 5) {
        ++jumps;
        // Moved across: it left from one edge of the span and came in at the other.
        ASSERT_GT(std::fabs(last[i] - (CamX() - step)), 20 - 1.7f - 0.6f) << "a jump from inside the span";
        ASSERT_GT(std::fabs(p.x - CamX()), 20 - 1.7f - 0.6f) << "a jump into the middle of the span";
      }
      last[i] = p.x;
    }
  }
  EXPECT_GT(jumps, 30 * 2000 / 40) << "each mote wrapped about once every span's width";
}

TEST_F(Air, LeavesFallAndStartAgainFromTheTopStarsStayAndTwinkle) {
  LoadMotes("Fall", {{"Speed", 2}});
  eng::GameObject* leaf = Rig().Motes().front();
  float y = leaf->transform().Position().y, lowest = y, highest = y;
  bool restarted = false;
  for (int frame = 0; frame < 600; ++frame) {
    h.StepFrames(1);
    const float now = leaf->transform().Position().y;
    if (now > y + 1) restarted = true;
    else EXPECT_LT(now, y + 0.01f) << "a leaf only falls";
    lowest = std::min(lowest, now);
    highest = std::max(highest, now);
    y = now;
  }
  EXPECT_TRUE(restarted) << "10 s at 2 units a second crosses the 6-unit span";
  EXPECT_GE(lowest, 2);
  EXPECT_LT(highest, 8.01f);

  LoadMotes("Twinkle", {{"_Follow", nullptr}, {"Color", {1, 1, 1, 0.8}}});
  eng::GameObject* star = Rig().Motes().front();
  const eng::Vec3 at = star->transform().Position();
  float dimmest = 1, brightest = 0;
  for (int frame = 0; frame < 600; ++frame) {
    h.StepFrames(1);
    EXPECT_EQ(star->transform().Position(), at);
    const float a = star->GetComponent<eng::SpriteRenderer>()->Alpha();
    dimmest = std::min(dimmest, a);
    brightest = std::max(brightest, a);
  }
  EXPECT_LE(brightest, 0.8f + 1e-5f);
  EXPECT_LT(dimmest, brightest * 0.7f) << "it twinkles";
}

TEST_F(Air, MotesDrawNothingFromTheGamesRandomNumbers) {
  eng::Random::Seed(99);
  LoadMotes("Wander");
  h.StepFrames(30);
  const int with = eng::Random::Range(0, 1000000);
  eng::Random::Seed(99);
  Load({Obj("Cam")});
  h.StepFrames(31);
  EXPECT_EQ(eng::Random::Range(0, 1000000), with) << "a level plays the same with its motes";
}

TEST_F(Air, TheHoursLightTintsTheScenerysSpritesOnceAndNeverThePlay) {
  auto sprite = [](eng::Color c) {
    return json{{"type", "SpriteRenderer"}, {"Sprite", "art/bg/stage2/far"}, {"Color", {c.r, c.g, c.b, c.a}}};
  };
  Load({Obj("Ground", json::array(), {{"children", {Obj("0_1", {sprite({1, 1, 1, 1})}),
                                                    Obj("Later", {sprite({1, 0.5f, 1, 0.5f})}, {{"active", false}})}}}),
        Obj("Coin", {sprite({1, 1, 1, 1})}),
        Obj("Light", {{{"type", "StageLight"}, {"Targets", {"Ground", "Nowhere"}}, {"Color", {0.5, 0.8, 1, 1}}}})});
  h.StepFrames(3);
  auto colour = [&](const std::string& path) { return Find(path).GetComponent<eng::SpriteRenderer>()->GetColor(); };
  EXPECT_EQ(colour("Ground/0_1"), (eng::Color{0.5f, 0.8f, 1, 1}));
  EXPECT_EQ(colour("Ground/Later"), (eng::Color{0.5f, 0.4f, 1, 0.5f})) << "a hidden piece is lit for when it shows";
  EXPECT_EQ(colour("Coin"), (eng::Color{1, 1, 1, 1}));
  EXPECT_TRUE(Find("Light").GetComponent<StageLight>()->Applied());
  EXPECT_TRUE(eng::Log::ContainsError("StageLight \"Light\": no object \"Nowhere\" to light"));
}

// The near houses keep to the street: a step up lifts them as far, eased in; a jump does not.
TEST_F(Air, ABackdropLayerRisesWithTheGroundSheStandsOnButNotWithAJump) {
  Load({Obj("Focus", {{{"type", "CameraFocus"}, {"_Target", "Girl"}}}),
        Obj("Near", {{{"type", "BG_FollowGround"}, {"_Focus", "Focus"}, {"Damping", 0.5}}}, {{"position", {0, 4.6, 6}}})},
       {10, 5.08f, 0});
  h.StepFrames(2);
  auto nearY = [&] { return Find("Near").transform().LocalPosition().y; };
  EXPECT_FLOAT_EQ(nearY(), 4.6f);
  // Up a step of 2: she stands still on it.
  Girl().transform().SetPosition({12, 7.08f, 0});
  h.StepSeconds(0.25f);
  EXPECT_GT(nearY(), 4.6f + 0.3f) << "on its way";
  EXPECT_LT(nearY(), 6.6f - 0.3f) << "eased, not at once";
  h.StepSeconds(3);
  EXPECT_NEAR(nearY(), 6.6f, 0.01f);
  // A jump from there: rising, not standing, so the street stays where it was.
  GirlBody().SetVelocity({0, 8});
  Girl().transform().SetPosition({13, 9.5f, 0});
  h.StepFrames(30);
  EXPECT_NEAR(nearY(), 6.6f, 0.01f);
}

}  // namespace
