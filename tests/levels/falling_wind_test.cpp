// Two level parts with rules of their own, each on a small floor with the level's templates:
// a platform that shakes when she lands on it, then drops and comes back; and wind in gusts
// that slows her run and shortens her jumps, which a banana's boost beats.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/app/Harness.h"
#include "engine/core/Api.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/level/hazards/WindGust.h"
#include "game/level/platforms/FallingPlatform.h"
#include "game/play/Play_Manager.h"
#include "game/player/PlayerControl.h"
#include "tests/levels/PlayedScene.h"

namespace {

using nlohmann::json;

using playedscene::Floor;
using playedscene::Placed;

class StageParts : public playedscene::PlayedScene {
 protected:
  void Load(const json& extra) { PlayedScene::Load(extra, "Parts"); }
  eng::Rigidbody2D& body() const { return *eng::FindObject("Girl")->GetComponent<eng::Rigidbody2D>(); }
  // The ground distance of one jump taken now: from take-off to landing.
  float JumpLength() {
    const float from = X();
    girl().Jump();
    EXPECT_TRUE(h.StepUntil([&] { return girl().grounded == 1; }, 1));
    EXPECT_TRUE(h.StepUntil([&] { return girl().grounded == 0; }, 3));
    return X() - from;
  }
};

// Level with the floor: its box's top is at y 3.7 + 0.05 + 0.25.
constexpr float kPlatformY = 3.7f;

TEST_F(StageParts, AFallingPlatformShakesUnderHerThenDropsAndComesBack) {
  Load({Floor("Near", -20, 8.4f), Placed("Level/FallingPlatform", "Plank", 10, kPlatformY), Floor("Far", 11.6f, 200)});
  auto* plank = eng::FindObject("Plank")->GetComponent<FallingPlatform>();
  ASSERT_NE(plank, nullptr);
  ASSERT_TRUE(h.StepUntil([&] { return X() >= 10; }, 5));
  h.StepFrames(2);
  EXPECT_EQ(plank->State(), FallingPlatform::Phase::Shaking) << "her landing sets it off";
  EXPECT_FLOAT_EQ(plank->transform().Position().y, kPlatformY) << "it holds while it shakes: the tell";

  // She runs on across it in time; it drops behind her.
  ASSERT_TRUE(h.StepUntil([&] { return plank->State() == FallingPlatform::Phase::Falling; }, 2));
  h.StepSeconds(0.5f);
  EXPECT_LT(plank->transform().Position().y, kPlatformY - 1);
  EXPECT_NEAR(Y(), 5.08f, 0.1f) << "she made it to the far floor";
  EXPECT_EQ(director->HP, 3);

  ASSERT_TRUE(h.StepUntil([&] { return plank->State() == FallingPlatform::Phase::Gone; }, 3));
  EXPECT_FALSE(plank->gameObject().GetComponent<eng::Collider2D>()->Enabled()) << "gone, nothing to stand on";
  ASSERT_TRUE(h.StepUntil([&] { return plank->State() == FallingPlatform::Phase::Waiting; }, 5)) << "it comes back";
  EXPECT_FLOAT_EQ(plank->transform().Position().y, kPlatformY);
  EXPECT_TRUE(plank->gameObject().GetComponent<eng::Collider2D>()->Enabled());
}

// A fall costs a heart and puts her back at a checkpoint a few units short of the pit: the
// planks she left are there again when she reaches them, long before their own return.
TEST_F(StageParts, APutBackFindsAFallenPlatformInItsPlace) {
  Load({Floor("Near", -20, 8.4f), Placed("Level/FallingPlatform", "Plank", 10, kPlatformY)});
  auto* plank = eng::FindObject("Plank")->GetComponent<FallingPlatform>();
  ASSERT_TRUE(h.StepUntil([&] { return plank->State() == FallingPlatform::Phase::Falling; }, 5));
  ASSERT_TRUE(h.StepUntil([&] { return Y() < 0; }, 5)) << "she runs on into the pit";
  girl().Put_Back();
  girl().transform().SetPosition({4, 5.1f, 0});
  h.StepFrames(10);
  EXPECT_EQ(plank->State(), FallingPlatform::Phase::Waiting);
  EXPECT_FLOAT_EQ(plank->transform().Position().y, kPlatformY);
  EXPECT_TRUE(plank->gameObject().GetComponent<eng::Collider2D>()->Enabled());
}

TEST_F(StageParts, SheRidesAFallingPlatformDownAndCanStillJumpOffIt) {
  Load({Floor("Near", -20, 8.4f), Placed("Level/FallingPlatform", "Plank", 10, kPlatformY)});
  auto* plank = eng::FindObject("Plank")->GetComponent<FallingPlatform>();
  ASSERT_TRUE(h.StepUntil([&] { return X() >= 9.8f && girl().grounded == 0; }, 5));
  // She stops on it: only the platform moves her now.
  girl().moveX = 0;
  body().SetVelocity({0, 0});
  ASSERT_TRUE(h.StepUntil([&] { return plank->State() == FallingPlatform::Phase::Falling; }, 2));
  h.StepSeconds(0.3f);
  const float dropped = 5.08f - Y();
  EXPECT_GT(dropped, 0.5f) << "she goes down with it";
  EXPECT_EQ(girl().grounded, 0) << "still standing on it";
  // A jump early in the drop carries her up nearly as far as one from solid ground (4.9).
  const float before = Y();
  girl().Jump();
  h.StepSeconds(0.4f);
  EXPECT_GT(Y(), before + 2.5f) << "a real jump off a falling floor";
}

TEST_F(StageParts, ABumpFromBelowLeavesAFallingPlatformStanding) {
  Load({Floor("Floor", -20, 200), Placed("Level/FallingPlatform", "Plank", 12, 7.6f)});
  auto* plank = eng::FindObject("Plank")->GetComponent<FallingPlatform>();
  float highest = 0;
  bool jumped = false;
  h.StepUntil(
      [&] {
        if (!jumped && X() >= 10.5f) {
          girl().Jump();
          jumped = true;
        }
        highest = std::max(highest, Y());
        return X() >= 16;
      },
      5);
  EXPECT_LT(highest, 7.5f) << "her head met it";
  EXPECT_EQ(plank->State(), FallingPlatform::Phase::Waiting);
}

// Wind from x 20 to 140, from the ground up.
json Wind(const json& fields = json::object()) {
  json o = Placed("Level/WindGust", "Wind", 80, 8,
                  {{"override", {{"BoxCollider2D", {{"Size", {120, 9}}}}, {"WindGust", fields}}}});
  return o;
}

TEST_F(StageParts, AGustSlowsHerRunAndShortensHerJumpAndTheCalmDoesNot) {
  Load({Floor("Floor", -20, 300), Wind()});
  auto* wind = eng::FindObject("Wind")->GetComponent<WindGust>();
  ASSERT_NE(wind, nullptr);
  EXPECT_EQ(wind->State(), WindGust::Phase::Still);
  ASSERT_TRUE(h.StepUntil([&] { return X() >= 20.5f; }, 5));
  EXPECT_EQ(wind->State(), WindGust::Phase::Calm) << "every entry starts in a calm";
  EXPECT_NEAR(body().Velocity().x, 6, 0.2f);

  ASSERT_TRUE(h.StepUntil([&] { return wind->State() == WindGust::Phase::Warning; }, 2));
  EXPECT_NEAR(body().Velocity().x, 6, 0.2f) << "the breeze before a gust is only its tell";
  ASSERT_TRUE(h.StepUntil([&] { return wind->State() == WindGust::Phase::Gust; }, 2));
  h.StepSeconds(0.1f);
  const float gust = body().Velocity().x;
  EXPECT_NEAR(gust, (girl().BaseMaxSpeed() - wind->Push) * 1.2f, 0.2f);
  const float inGust = JumpLength();

  ASSERT_TRUE(h.StepUntil([&] { return wind->State() == WindGust::Phase::Calm; }, 3));
  h.StepSeconds(0.1f);
  const float inCalm = JumpLength();
  EXPECT_NEAR(inCalm, 6, 0.5f);
  // A jump into a gust falls short, by as much as the gust takes off her speed.
  const float share = (girl().BaseMaxSpeed() - wind->Push) / girl().BaseMaxSpeed();
  EXPECT_NEAR(inGust, inCalm * share, 0.4f);
  EXPECT_LT(inGust, inCalm - 1);

  // Past the wind her run is her own again.
  ASSERT_TRUE(h.StepUntil([&] { return X() >= 145; }, 40));
  EXPECT_EQ(wind->State(), WindGust::Phase::Still);
  EXPECT_FLOAT_EQ(girl().maxSpeed, girl().BaseMaxSpeed());
  h.StepSeconds(0.2f);
  EXPECT_NEAR(body().Velocity().x, 6, 0.2f);

  // Put back short of the wind (a retry), she meets it as the first time: a calm first.
  girl().Put_Back();
  girl().transform().SetPosition({16, 5.1f, 0});
  ASSERT_TRUE(h.StepUntil([&] { return X() >= 20.5f; }, 5));
  EXPECT_EQ(wind->State(), WindGust::Phase::Calm);
}

TEST_F(StageParts, ABananasBoostBeatsTheGustUntilItRunsOut) {
  // The first gust starts 1.6 s after the entry at x 20, about x 29.6: the banana is just on.
  Load({Floor("Floor", -20, 300), Wind(), Placed("Level/Banana", "Banana", 31, 4.5f)});
  auto* wind = eng::FindObject("Wind")->GetComponent<WindGust>();
  ASSERT_TRUE(h.StepUntil([&] { return girl().MaxSpeedTween().Active(); }, 8)) << "she takes the banana";
  ASSERT_EQ(wind->State(), WindGust::Phase::Gust);
  h.StepSeconds(0.2f);
  EXPECT_GT(body().Velocity().x, 10) << "boosted through the gust";
  // Once the boost has worn off, the next gust slows her again.
  ASSERT_TRUE(h.StepUntil([&] { return !girl().MaxSpeedTween().Active(); }, 5));
  ASSERT_TRUE(h.StepUntil([&] { return wind->State() == WindGust::Phase::Calm; }, 3));
  ASSERT_TRUE(h.StepUntil([&] { return wind->State() == WindGust::Phase::Gust; }, 3));
  ASSERT_LT(X(), 135) << "still inside the wind";
  h.StepSeconds(0.1f);
  EXPECT_NEAR(body().Velocity().x, (girl().BaseMaxSpeed() - wind->Push) * 1.2f, 0.2f);
}

}  // namespace
