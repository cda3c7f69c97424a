// Contact and trigger calls: who hears them, how often, and what they carry.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "tests/physics/PhysicsProbes.h"

using namespace physicstest;
using eng::Vec2;
using Lines = std::vector<std::string>;

namespace {

class Contacts : public PhysicsTest {};

TEST_F(Contacts, LandingEntersOnceOnBothSidesAndLiftingOffExitsOnce) {
  eng::GameObject* ground = StaticBox("Ground", {0, 0}, {10, 1});
  eng::GameObject* crate = Crate("Crate", {0, 2});
  Steps(75);  // falls 1 unit in about 0.45 s, then rests
  EXPECT_EQ(Sorted(Journal()), (Lines{"Crate.OnCollisionEnter2D(Ground)", "Ground.OnCollisionEnter2D(Crate)"}));

  const eng::Collision2D& seen = Probe(crate).lastEnter;
  EXPECT_EQ(seen.collider, ground->GetComponent<eng::Collider2D>());
  EXPECT_EQ(seen.rigidbody, nullptr);  // the ground is static
  EXPECT_EQ(seen.ownCollider, crate->GetComponent<eng::Collider2D>());
  EXPECT_NEAR(seen.normal.x, 0, 1e-4);
  EXPECT_NEAR(seen.normal.y, 1, 1e-4);  // from the ground towards the crate
  EXPECT_NEAR(seen.point.y, 0.5f, 0.05f);
  // Taken before the solver stopped it: the ground comes up at the falling crate.
  EXPECT_NEAR(seen.relativeVelocity.y, std::sqrt(2 * 9.81f * 1.0f), 0.25f);
  const eng::Collision2D& ground_seen = Probe(ground).lastEnter;
  EXPECT_EQ(ground_seen.rigidbody, &Body(crate));
  EXPECT_NEAR(ground_seen.normal.y, -1, 1e-4);
  EXPECT_NEAR(ground_seen.relativeVelocity.y, -seen.relativeVelocity.y, 1e-4);

  Journal().clear();
  crate->transform().SetPosition(Vec2{0, 4});
  Steps(1);
  EXPECT_EQ(Sorted(Journal()), (Lines{"Crate.OnCollisionExit2D(Ground)", "Ground.OnCollisionExit2D(Crate)"}));
  Journal().clear();
  Steps(100);  // it falls back: a new entry
  EXPECT_EQ(Count("Crate.OnCollisionEnter2D(Ground)"), 1);
  EXPECT_EQ(Count("Crate.OnCollisionExit2D(Ground)"), 0);
}

// A sensor on either side, or both, makes the pair a trigger: trigger calls only, no push.
struct TriggerCase {
  bool movingIsTrigger, areaIsTrigger;
};
class TriggerPairs : public PhysicsTest, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(TriggerPairs, PassingThroughEntersAndExitsOnceAndIsNotPushed) {
  StaticBox("Area", {3, 0}, {1, 1}, GetParam().areaIsTrigger);
  eng::GameObject* ball = Crate("Ball", {0, 0}, {0.5f, 0.5f}, GetParam().movingIsTrigger);
  Body(ball).SetGravityScale(0);
  Body(ball).SetVelocity({5, 0});
  Steps(60);
  EXPECT_EQ(Sorted(Journal()), (Lines{"Area.OnTriggerEnter2D(Ball)", "Area.OnTriggerExit2D(Ball)",
                                      "Ball.OnTriggerEnter2D(Area)", "Ball.OnTriggerExit2D(Area)"}));
  EXPECT_FLOAT_EQ(Body(ball).Velocity().x, 5);
  EXPECT_NEAR(ball->transform().Position().x, 5 * 60 * 0.02f, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(SensorOnEitherSide, TriggerPairs,
                         ::testing::Values(TriggerCase{true, false}, TriggerCase{false, true}, TriggerCase{true, true}));

// Two bodies of one pass group fall through each other without a call; a third of another
// group, or of none, still lands on the lower one. Joining the group later lets go of a
// body already resting on another.
TEST_F(Contacts, OnePassGroupNeverTouches) {
  StaticBox("Ground", {0, 0}, {10, 1});
  eng::GameObject* low = Crate("Low", {0, 1});
  eng::GameObject* high = Crate("High", {0, 3});
  eng::GameObject* other = Crate("Other", {3, 1});
  eng::GameObject* onOther = Crate("OnOther", {3, 3});
  low->GetComponent<eng::Collider2D>()->SetPassGroup(1);
  high->GetComponent<eng::Collider2D>()->SetPassGroup(1);
  other->GetComponent<eng::Collider2D>()->SetPassGroup(2);
  Steps(150);
  EXPECT_EQ(Count("High.OnCollisionEnter2D(Low)") + Count("Low.OnCollisionEnter2D(High)"), 0);
  EXPECT_NEAR(high->transform().Position().y, low->transform().Position().y, 0.05f);  // side by side in one place
  EXPECT_EQ(Count("OnOther.OnCollisionEnter2D(Other)"), 1);
  EXPECT_NEAR(onOther->transform().Position().y, other->transform().Position().y + 1, 0.05f);

  Journal().clear();
  onOther->GetComponent<eng::Collider2D>()->SetPassGroup(2);
  Steps(100);
  EXPECT_EQ(Count("OnOther.OnCollisionExit2D(Other)"), 1);
  EXPECT_NEAR(onOther->transform().Position().y, other->transform().Position().y, 0.05f);
}

TEST_F(Contacts, TriggerOnAChildColliderReachesTheBodysObjectToo) {
  eng::GameObject* player = Crate("Player", {0, 0});
  Body(player).SetGravityScale(0);
  eng::GameObject* shout = eng::CreateObject("Shout", &player->transform());
  shout->transform().SetLocalPosition({3, 0, 0});
  shout->AddComponent<eng::CircleCollider2D>()->SetIsTrigger(true);
  shout->AddComponent<ContactProbe>();
  eng::GameObject* enemy = StaticBox("Enemy", {3.5f, 0}, {0.5f, 0.5f});
  eng::Collider2D* heard = nullptr;
  Probe(enemy).onEnter = [&](eng::GameObject& other) { heard = other.GetComponent<eng::Collider2D>(); };
  Steps(1);
  EXPECT_EQ(Sorted(Journal()), (Lines{"Enemy.OnTriggerEnter2D(Shout)", "Player.OnTriggerEnter2D(Enemy)",
                                      "Shout.OnTriggerEnter2D(Enemy)"}));
  ASSERT_NE(heard, nullptr);
  EXPECT_EQ(heard->AttachedRigidbody(), &Body(player));

  // Hiding the shout area takes it out: the others hear the exit, the hidden object nothing.
  Journal().clear();
  shout->SetActive(false);
  Steps(1);
  EXPECT_EQ(Sorted(Journal()), (Lines{"Enemy.OnTriggerExit2D(Shout)", "Player.OnTriggerExit2D(Enemy)"}));
}

TEST_F(Contacts, ABodyAcrossTheJointsOfAChainEntersOnceAndSlidesOverThem) {
  eng::GameObject* ground = eng::CreateObject("Ground");
  std::vector<Vec2> points;
  for (int x = -10; x <= 10; ++x) points.push_back({static_cast<float>(x), 0});
  auto* edges = ground->AddComponent<eng::EdgeCollider2D>();
  edges->SetPoints(points);
  edges->SetFriction(0);
  ground->AddComponent<ContactProbe>();
  eng::GameObject* crate = Crate("Crate", {-6, 0.6f}, {1.5f, 1});
  crate->GetComponent<eng::Collider2D>()->SetFriction(0);
  Body(crate).SetFreezeRotation(true);
  Steps(10);
  Body(crate).SetVelocity({4, 0});
  Steps(100);  // two seconds over eight joints
  EXPECT_EQ(Sorted(Journal()), (Lines{"Crate.OnCollisionEnter2D(Ground)", "Ground.OnCollisionEnter2D(Crate)"}));
  EXPECT_NEAR(Body(crate).Velocity().x, 4, 1e-3);  // no joint caught it
  EXPECT_NEAR(crate->transform().Position().y, 0.5f, 0.02f);
}

TEST_F(Contacts, ACoinTouchedByTwoCollidersInOneStepIsTakenOnce) {
  eng::GameObject* coin = StaticBox("Coin", {0, 0}, {1, 1}, true);
  int taken = 0;
  Probe(coin).onEnter = [&](eng::GameObject&) {
    ++taken;
    coin->GetComponent<eng::Collider2D>()->SetEnabled(false);
  };
  eng::GameObject* player = Crate("Player", {0, 0});
  Body(player).SetGravityScale(0);
  player->AddComponent<eng::CircleCollider2D>()->SetRadius(0.8f);
  Steps(3);
  EXPECT_EQ(taken, 1);
  EXPECT_EQ(Count("Player.OnTriggerEnter2D(Coin)"), 1);
  // The switched-off coin exits the pair it entered, and only that one.
  EXPECT_EQ(Count("Coin.OnTriggerExit2D(Player)"), 1);
  EXPECT_EQ(Count("Player.OnTriggerExit2D(Coin)"), 1);
}

TEST_F(Contacts, DestroyingHidingAndCreatingFromInsideContactCallsIsSafe) {
  eng::GameObject* ground = StaticBox("Ground", {0, 0}, {20, 1});
  eng::GameObject* doomed = Crate("Doomed", {-4, 1.2f});
  eng::GameObject* hidden = Crate("Hidden", {0, 1.2f});
  eng::GameObject* loose = Crate("Loose", {4, 1.2f});
  eng::GameObject* spawned = nullptr;
  Probe(ground).onEnter = [&](eng::GameObject& other) {
    if (&other == doomed) eng::Destroy(doomed);
    if (&other == hidden) hidden->SetActive(false);
    if (&other == loose) loose->GetComponent<eng::Collider2D>()->SetEnabled(false);
    if (!spawned) {
      spawned = eng::CreateObject("Spawned");
      spawned->transform().SetPosition(Vec2{8, 3});
      spawned->AddComponent<eng::Rigidbody2D>();
      spawned->AddComponent<eng::CircleCollider2D>();
      spawned->AddComponent<ContactProbe>();
    }
  };
  // Each crate also destroys itself when it lands.
  for (eng::GameObject* g : {doomed, hidden, loose})
    Probe(g).onEnter = [g](eng::GameObject&) { eng::Destroy(g); };
  Steps(60);
  // The ground heard all three; a crate destroyed or hidden before its own turn heard
  // nothing; the one whose collider went off still heard its entry, then the exit.
  EXPECT_EQ(Count("Ground.OnCollisionEnter2D(Doomed)"), 1);
  EXPECT_EQ(Count("Ground.OnCollisionEnter2D(Hidden)"), 1);
  EXPECT_EQ(Count("Ground.OnCollisionEnter2D(Loose)"), 1);
  EXPECT_EQ(Count("Doomed.OnCollisionEnter2D(Ground)"), 0);
  EXPECT_EQ(Count("Hidden.OnCollisionEnter2D(Ground)"), 0);
  EXPECT_EQ(Count("Ground.OnCollisionExit2D(Hidden)"), 1);
  EXPECT_EQ(Count("Loose.OnCollisionEnter2D(Ground)"), 1);
  EXPECT_EQ(Count("Ground.OnCollisionExit2D(Loose)"), 1);
  // The body made during dispatch fell and landed like any other.
  ASSERT_NE(spawned, nullptr);
  EXPECT_EQ(Count("Spawned.OnCollisionEnter2D(Ground)"), 1);
  EXPECT_NEAR(spawned->transform().Position().y, 1.0f, 0.02f);
  EXPECT_EQ(eng::FindObject("Doomed"), nullptr);
}

TEST_F(Contacts, ASceneReplacedFromInsideAContactCallEndsTheDispatchQuietly) {
  eng::GameObject* ground = StaticBox("Ground", {0, 0}, {20, 1});
  for (int i = 0; i < 4; ++i) Crate("Crate" + std::to_string(i), {-6.0f + 3 * i, 1.2f});
  Probe(ground).onEnter = [this](eng::GameObject&) {
    h.engine().Scenes().LoadFromJson("Empty", nlohmann::json{{"objects", nlohmann::json::array()}});
  };
  Steps(30);
  EXPECT_EQ(static_cast<int>(Journal().size()), 1);  // the first call; everything else was gone
  EXPECT_EQ(world().SimulatedBodyCount(), 0);
}

}  // namespace
