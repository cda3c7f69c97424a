// Physics from scene data: component fields and the scene's gravity setting.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "tests/physics/PhysicsProbes.h"

using namespace physicstest;
using json = nlohmann::json;

namespace {

// Loads scenes from JSON through the scene manager and checks what the physics makes of them:
// component fields, a refused value, the gravity setting, and which bodies outlive a load. Faller
// builds a minimal falling object. FallSpeedAfter steps the world and reads that object's vertical
// velocity, which shows the gravity really at work and not just the stored setting. It looks the
// object up by name, so a scene containing that name must be loaded first.
class SceneData : public PhysicsTest {
 protected:
  bool Load(const json& doc) { return h.engine().Scenes().LoadFromJson("Test", doc); }
  static json Faller(const char* name) {
    // In nlohmann's brace syntax a list of [string, value] pairs becomes an object and other lists
    // become arrays. Here that gives an array of two one-key component objects.
    return {{"name", name}, {"components", {{{"type", "Rigidbody2D"}}, {{"type", "CircleCollider2D"}}}}};
  }
  float FallSpeedAfter(const char* name, int steps) {
    // A step is 0.02 s, so ten steps from rest make 0.2 s and a speed of gravity times 0.2. Steps
    // taken since the load add up, so call this once per fresh object.
    Steps(steps);
    return eng::FindObject(name)->GetComponent<eng::Rigidbody2D>()->Velocity().y;
  }
};

TEST_F(SceneData, ComponentsReadTheirFields) {
  const json doc = json::parse(R"({"objects": [
    {"name": "Lift", "position": [0, 5, 0], "components": [
      {"type": "Rigidbody2D", "BodyType": "Kinematic", "Mass": 2.5, "GravityScale": 0.5,
       "LinearDrag": 0.1, "AngularDrag": 0.2, "FreezeRotation": true},
      {"type": "BoxCollider2D", "Size": [4, 0.5], "Offset": [1, 0], "IsTrigger": true, "Friction": 0.1,
       "Bounciness": 0.3}]},
    {"name": "Ball", "position": [10, 0, 0], "components": [{"type": "CircleCollider2D", "Radius": 0.25}]},
    {"name": "Rock", "position": [20, 0, 0], "components": [
      {"type": "PolygonCollider2D", "Points": [[0, 0], [1, 0], [0, 1]]}]},
    {"name": "Fence", "components": [
      {"type": "EdgeCollider2D", "Points": [[30, -1], [30, 1], [31, 1]], "Loop": true, "enabled": false}]}
  ]})");
  // The lookups below dereference their results at once, so a failed load has to stop the test
  // here.
  ASSERT_TRUE(Load(doc));
  auto* lift = eng::FindObject("Lift")->GetComponent<eng::Rigidbody2D>();
  EXPECT_EQ(lift->GetBodyType(), eng::BodyType::Kinematic);
  EXPECT_FLOAT_EQ(lift->Mass(), 2.5f);
  EXPECT_FLOAT_EQ(lift->GravityScale(), 0.5f);
  EXPECT_FLOAT_EQ(lift->LinearDrag(), 0.1f);
  EXPECT_FLOAT_EQ(lift->AngularDrag(), 0.2f);
  EXPECT_TRUE(lift->FreezeRotation());
  auto* box = eng::FindObject("Lift")->GetComponent<eng::BoxCollider2D>();
  EXPECT_EQ(box->Size(), (eng::Vec2{4, 0.5f}));
  EXPECT_TRUE(box->IsTrigger());
  EXPECT_FLOAT_EQ(box->Friction(), 0.1f);
  EXPECT_FLOAT_EQ(box->Bounciness(), 0.3f);
  // A collider on the same object as a body attaches to that body.
  EXPECT_EQ(box->AttachedRigidbody(), lift);
  Steps(1);
  // The lift is at x = 0 and its box is 4 wide with an offset of 1, so it covers -1 to 3. Without
  // the offset it would cover -2 to 2, and both this check and the next would fail.
  EXPECT_TRUE(box->OverlapPoint({2.9f, 5}));  // centred one unit right
  EXPECT_FALSE(box->OverlapPoint({-1.1f, 5}));
  // The ball is at (10, 0) with radius 0.25, so a ray from above meets it at y = 0.25.
  EXPECT_NEAR(eng::Physics2D::RayCast({10, 5}, {0, -1}, 10)->point.y, 0.25f, 1e-4);
  // Points are relative to the object: (20.2, 0.2) is (0.2, 0.2) in the triangle, inside its
  // slanted side where x + y = 1.
  EXPECT_TRUE(eng::FindObject("Rock")->GetComponent<eng::Collider2D>()->OverlapPoint({20.2f, 0.2f}));
  auto* fence = eng::FindObject("Fence")->GetComponent<eng::EdgeCollider2D>();
  EXPECT_TRUE(fence->Loop());
  EXPECT_FALSE(fence->InWorld());  // switched off in the scene
  EXPECT_TRUE(eng::Physics2D::RayCastAll({29, 0}, {1, 0}, 5).empty());
  fence->SetEnabled(true);
  // No step is taken after SetEnabled, so the switched-on collider must be visible to ray casts at
  // once. The ray meets the chain's upright piece at x = 30.
  EXPECT_NEAR(eng::Physics2D::RayCast({29, 0}, {1, 0}, 5)->point.x, 30, 1e-4);
}

// Scene data goes through the setters: a body configured in the file and one given the same
// values by game code before the first step fall alike, and a live body takes a new value.
TEST_F(SceneData, AValueFromTheFileActsAsTheSameValueSetByGameCode) {
  json fromFile = Faller("FromFile");
  fromFile["components"][0].update({{"Mass", 2}, {"GravityScale", 0.5}, {"LinearDrag", 1}});
  json fromCode = Faller("FromCode");
  fromFile["position"] = {0, 0, 0};
  fromCode["position"] = {5, 0, 0};
  ASSERT_TRUE(Load({{"objects", {fromFile, fromCode}}}));
  auto* coded = eng::FindObject("FromCode")->GetComponent<eng::Rigidbody2D>();
  coded->SetMass(2);
  coded->SetGravityScale(0.5f);
  coded->SetLinearDrag(1);
  const float fileSpeed = FallSpeedAfter("FromFile", 30);
  EXPECT_LT(fileSpeed, 0);
  EXPECT_EQ(coded->Velocity().y, fileSpeed);

  // Live: no gravity from now on, and the drag slows the fall.
  auto* filed = eng::FindObject("FromFile")->GetComponent<eng::Rigidbody2D>();
  filed->SetGravityScale(0);
  EXPECT_GT(FallSpeedAfter("FromFile", 30), fileSpeed);
}

TEST_F(SceneData, ABadBodyTypeFailsTheLoadNamingTheField) {
  eng::Log::ClearCapture();
  const json doc = json::parse(R"({"objects": [
    {"name": "Girl", "components": [{"type": "Rigidbody2D", "BodyType": "Floaty"}]}]})");
  // A wrong enum value refuses the whole load, while the bad gravity setting tested further down
  // is only logged.
  EXPECT_FALSE(Load(doc));
  EXPECT_TRUE(eng::Log::ContainsError(
      "Scene error in (memory): object \"Girl\": field \"Rigidbody2D.BodyType\": expected one of Dynamic, Kinematic, "
      "Static, got \"Floaty\""));
}

TEST_F(SceneData, GravityComesFromTheSceneSettingsEvenForTheFirstSceneWithPhysics) {
  // Another module hooked the settings before the physics existed; it keeps hearing them.
  std::vector<json> heard;
  h.engine().Scenes().onSceneSettings = [&](const json& s) { heard.push_back(s); };
  // Guards the premise of the test: the load that follows has to bring up the physics and still
  // hand it this scene's gravity.
  ASSERT_EQ(h.engine().FindSystem<eng::PhysicsWorld>(), nullptr);
  ASSERT_TRUE(Load({{"objects", {Faller("Stone")}}, {"settings", {{"gravity", {0, -20}}}}}));
  // -20 * 0.2 = -4; with the default gravity the stone would reach only about -1.96.
  EXPECT_NEAR(FallSpeedAfter("Stone", 10), -20 * 0.2f, 1e-4);

  ASSERT_TRUE(Load({{"objects", {Faller("Feather")}}, {"settings", {{"gravity", {1, -2}}}}}));
  EXPECT_NEAR(FallSpeedAfter("Feather", 10), -2 * 0.2f, 1e-4);
  EXPECT_EQ(world().Gravity(), (eng::Vec2{1, -2}));

  // Gravity must not carry over from the scene before, which had set {1, -2}.
  ASSERT_TRUE(Load({{"objects", {Faller("Apple")}}}));  // no settings: the default again
  EXPECT_NEAR(FallSpeedAfter("Apple", 10), -9.81f * 0.2f, 1e-4);
  // One call for each load, including the last, whose document has no settings.
  EXPECT_EQ(heard.size(), 3u);
  EXPECT_EQ(heard[0]["gravity"], json({0, -20}));
}

TEST_F(SceneData, ABadGravitySettingIsLoggedAndTheDefaultKept) {
  eng::Log::ClearCapture();
  world();  // the physics exists before this scene
  // The load itself succeeds; only the gravity value is turned down.
  ASSERT_TRUE(Load({{"objects", {Faller("Stone")}}, {"settings", {{"gravity", "down"}}}}));
  EXPECT_TRUE(eng::Log::ContainsError("Scene settings: \"gravity\" must be [x, y], got \"down\"; using [0, -9.81]"));
  EXPECT_EQ(world().Gravity(), eng::PhysicsWorld::kDefaultGravity);
}

TEST_F(SceneData, BodiesOfTheOldSceneLeaveTheWorldWhenTheNextLoads) {
  ASSERT_TRUE(Load({{"objects", {Faller("A"), Faller("B")}}}));
  eng::GameObject* kept = Crate("Kept", {50, 0});
  eng::KeepAcrossLoads(kept);
  Steps(2);
  // A and B from the scene, plus the crate added by hand.
  EXPECT_EQ(world().SimulatedBodyCount(), 3);
  ASSERT_TRUE(Load({{"objects", json::array()}}));
  // The empty scene removes A and B, and the kept crate is the one body left.
  EXPECT_EQ(world().SimulatedBodyCount(), 1);
  Steps(2);
  EXPECT_LT(kept->transform().Position().y, 0);
}

}  // namespace

// Frames of 1/60 s and physics steps of 0.02 s: how the steps fall between the frames would
// depend on how long the game ran before the scene, unless the scene starts them afresh. It
// does, so a scene plays out the same whenever it is entered (a level from the menu as from
// the command line, where its recorded clear was made).
TEST(SceneStart, AScenePlaysOutTheSameWhateverRanBeforeIt) {
  const json doc = {{"objects", {{{"name", "Ball"}, {"position", {0, 10, 0}},
                                  {"components", {{{"type", "Rigidbody2D"}}, {{"type", "CircleCollider2D"}}}}}}}};
  auto heightAfterHalfASecond = [&](int framesBefore) {
    eng::Harness h;
    h.StepFrames(framesBefore);
    EXPECT_TRUE(h.engine().Scenes().LoadFromJson("Test", doc));
    h.StepFrames(31);
    return eng::FindObject("Ball")->transform().Position().y;
  };
  const float fresh = heightAfterHalfASecond(0);
  EXPECT_LT(fresh, 9);
  for (int before : {1, 2, 4, 5}) EXPECT_EQ(heightAfterHalfASecond(before), fresh) << before << " frames before";
}
