// Bodies: forces, gravity, and how bodies and transforms follow each other.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "tests/physics/PhysicsProbes.h"

using namespace physicstest;
using eng::Vec2;

namespace {

class Bodies : public PhysicsTest {
 protected:
  // With gravity off, the velocity changes only through the forces a test adds.
  eng::GameObject* Floating(const std::string& name, float mass) {
    eng::GameObject* g = Crate(name, {0, 0});
    Body(g).SetGravityScale(0);
    Body(g).SetMass(mass);
    return g;
  }
};

struct ForceCase {
  float mass;
  Vec2 force;
};
class Forces : public Bodies, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(Forces, AForceActsForExactlyOneStep) {
  const ForceCase c = GetParam();
  eng::GameObject* g = Floating("Block", c.mass);
  g->AddComponent<OneStepPusher>()->force = c.force;
  Steps(1);  // the pusher pushes in its first FixedUpdate, before this step
  const Vec2 expected = c.force * (0.02f / c.mass);
  EXPECT_NEAR(Body(g).Velocity().x, expected.x, 1e-5);
  EXPECT_NEAR(Body(g).Velocity().y, expected.y, 1e-5);
  // The pusher stays silent from here on. If the force were kept between steps, 7.3 would have
  // grown to 43.8 by the end of these five.
  Steps(5);
  EXPECT_NEAR(Body(g).Velocity().x, expected.x, 1e-5);
  EXPECT_NEAR(Body(g).Velocity().y, expected.y, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(MassesAndDirections, Forces,
                         ::testing::Values(ForceCase{1, {365, 0}}, ForceCase{2.5f, {0, 1000}},
                                           ForceCase{0.5f, {-700, 500}}));

// Both forces are added before any step runs, and neither replaces the other: the result is 100 *
// 0.02 / 2 = 1 along x and 50 * 0.02 / 2 = 0.5 along y.
TEST_F(Bodies, ForcesAddedBetweenStepsSumIntoTheNextStepOnly) {
  eng::GameObject* g = Floating("Block", 2);
  Body(g).AddForce({100, 0});
  Body(g).AddForce({0, 50});
  Steps(1);
  EXPECT_NEAR(Body(g).Velocity().x, 100 * 0.02f / 2, 1e-5);
  EXPECT_NEAR(Body(g).Velocity().y, 50 * 0.02f / 2, 1e-5);
}

class GravityScales : public Bodies, public ::testing::WithParamInterface<float> {};

TEST_P(GravityScales, FreeFallFollowsTheScaledGravityAndMovesTheTransform) {
  eng::GameObject* g = Crate("Stone", {0, 0});
  Body(g).SetGravityScale(GetParam());
  Steps(10);
  // Ten steps of 0.02 s make 0.2 s, so a scale of 1 gives -1.962.
  const float vy = -9.81f * GetParam() * 0.2f;
  EXPECT_NEAR(Body(g).Velocity().y, vy, 1e-4);
  // Body and transform must agree after a step, since game code reads the transform.
  EXPECT_LE(std::abs(g->transform().Position().y - Body(g).Position().y), 1e-6);
  // Semi-implicit Euler: each step moves by the velocity after that step's gravity.
  EXPECT_NEAR(g->transform().Position().y, -9.81f * GetParam() * 0.02f * 0.02f * 55, 1e-4);
}

// Zero must hang still and a negative scale must fall upwards, by the same formula.
INSTANTIATE_TEST_SUITE_P(Scales, GravityScales, ::testing::Values(0.0f, 1.0f, 2.5f, 9.8f, -1.0f));

TEST_F(Bodies, MovingTheTransformFromGameCodeMovesTheBody) {
  eng::GameObject* g = Crate("Girl", {0, 0});
  Body(g).SetGravityScale(0);
  Body(g).SetVelocity({1, 0});
  Steps(5);
  g->transform().SetPosition(Vec2{10, 3});  // a checkpoint restart
  Steps(1);
  // The step first takes over the new place and then moves on by 1 * 0.02. The 0.1 units travelled
  // before the jump are dropped.
  EXPECT_NEAR(Body(g).Position().x, 10.02f, 1e-4);
  EXPECT_NEAR(g->transform().Position().y, 3, 1e-5);
  EXPECT_FLOAT_EQ(Body(g).Velocity().x, 1);  // a teleport keeps the velocity
}

TEST_F(Bodies, KinematicAndStaticBodiesFollowTheirTransform) {
  eng::GameObject* lift = Crate("Lift", {0, 0}, {4, 0.5f});
  Body(lift).SetBodyType(eng::BodyType::Kinematic);
  eng::GameObject* wall = StaticBox("Wall", {5, 0}, {1, 4});
  // Counting from 1 to 10 ends with the lift at y 1 and the wall at x 6.
  for (int i = 1; i <= 10; ++i) {
    lift->transform().SetPosition(Vec2{0, 0.1f * i});
    wall->transform().SetPosition(Vec2{5 + 0.1f * i, 0});
    Steps(1);
  }
  EXPECT_NEAR(Body(lift).Position().y, 1, 1e-5);
  auto hit = eng::Physics2D::RayCast({20, 0}, {-1, 0}, 20);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->gameObject().Name(), "Wall");
  // The wall is one unit wide, so its right face is at 6 + 0.5. The ray comes from the right and
  // would report an older x if the static shape had stayed behind.
  EXPECT_NEAR(hit->point.x, 6.5f, 1e-4);
  // A kinematic body given a velocity moves its transform.
  Body(lift).SetVelocity({0, -1});
  Steps(10);
  // Ten steps at -1 for 0.02 s each take 0.2 off the height of 1.
  EXPECT_NEAR(lift->transform().Position().y, 0.8f, 1e-4);
}

TEST_F(Bodies, AHiddenObjectLeavesTheWorldAndComesBackWhereItIsShown) {
  eng::GameObject* floor = StaticBox("Floor", {0, 0}, {10, 1});
  // The crate comes to rest at y 1, half the floor's height plus half its own, so it starts with a
  // gap of 0.2 and has to land first.
  eng::GameObject* crate = Crate("Crate", {0, 1.2f});
  Steps(40);
  const int before = world().SimulatedBodyCount();
  ASSERT_EQ(Count("Crate.OnCollisionEnter2D(Floor)"), 1);

  floor->SetActive(false);
  // Hiding takes the body out at once, without waiting for a step; the exit call follows in the
  // next step.
  EXPECT_EQ(world().SimulatedBodyCount(), before - 1);
  // At x 4 the ray crosses the floor's span but passes beside the crate, so an empty result speaks
  // for the floor alone.
  EXPECT_TRUE(eng::Physics2D::RayCastAll({4, 5}, {0, -1}, 10).empty());
  Steps(1);
  EXPECT_EQ(Count("Crate.OnCollisionExit2D(Floor)"), 1);
  EXPECT_EQ(Count("Floor.OnCollisionExit2D(Crate)"), 0);  // hidden objects hear nothing
  Steps(20);
  EXPECT_LT(crate->transform().Position().y, 0.5f);  // nothing holds it up now

  // A hidden body keeps still and keeps its velocity; shown, it starts from its transform.
  crate->SetActive(false);
  // Read while hidden and compared again after showing, so any change made in between, by the ten
  // steps or by SetActive, would be seen.
  const Vec2 v = Body(crate).Velocity();
  crate->transform().SetPosition(Vec2{0, 3});
  floor->SetActive(true);
  Steps(10);
  EXPECT_EQ(crate->transform().Position().y, 3);
  EXPECT_FALSE(Body(crate).Simulated());
  crate->SetActive(true);
  EXPECT_EQ(Body(crate).Velocity(), v);
  Steps(1);
  // One step from y 3: gravity is added to the kept velocity first, and the sum then moves the
  // body.
  EXPECT_NEAR(crate->transform().Position().y, 3 + (v.y - 9.81f * 0.02f) * 0.02f, 1e-4);
  Steps(60);
  EXPECT_NEAR(crate->transform().Position().y, 1.0f, 0.02f);  // the floor is back
}

// The parent's scale stretches the child's offset as well as its shape: the box sits at x 5 * 2 =
// 10, is 2 wide and 3 tall, and its left face is at 9. A circle cannot be stretched, so scales of
// 0.5 and 2 on radius 1 give radius 2, and its lowest point is at 8.
TEST_F(Bodies, ColliderScaleFollowsTheLossyScale) {
  eng::GameObject* parent = eng::CreateObject("Parent");
  parent->transform().SetLocalScale({2, 3, 1});
  eng::GameObject* box = eng::CreateObject("Box", &parent->transform());
  box->transform().SetLocalPosition({5, 0, 0});
  box->transform().SetLocalScale({-1, 1, 1});  // mirrored: the same box
  box->AddComponent<eng::BoxCollider2D>();
  eng::GameObject* ball = eng::CreateObject("Ball");
  ball->transform().SetPosition(Vec2{0, 10});
  ball->transform().SetLocalScale({0.5f, 2, 1});
  ball->AddComponent<eng::CircleCollider2D>()->SetRadius(1);
  Steps(1);
  auto box_hit = eng::Physics2D::RayCast({0, 0}, {1, 0}, 50);
  ASSERT_TRUE(box_hit);
  EXPECT_NEAR(box_hit->point.x, 10 - 1, 1e-4);  // at x 10, two units wide
  auto top = eng::Physics2D::RayCast({10, 5}, {0, -1}, 50);
  ASSERT_TRUE(top);
  EXPECT_NEAR(top->point.y, 1.5f, 1e-4);  // three units tall
  auto ball_hit = eng::Physics2D::RayCast({0, 0}, {0, 1}, 50);
  ASSERT_TRUE(ball_hit);
  EXPECT_NEAR(ball_hit->point.y, 10 - 2, 1e-4);  // the larger scale sets the radius

  // Growing the parent later grows the box at the next step.
  parent->transform().SetLocalScale({4, 3, 1});
  Steps(1);
  // With a scale of 4 the centre moves to 5 * 4 = 20 and half the width becomes 2, which puts the
  // left face at 18.
  EXPECT_NEAR(eng::Physics2D::RayCast({0, 0}, {1, 0}, 50)->point.x, 20 - 2, 1e-4);
}

TEST_F(Bodies, TurningOrReshapingARestingBodyKeepsItsContacts) {
  StaticBox("Ground", {0, 0}, {10, 1});
  eng::GameObject* girl = Crate("Girl", {0, 1.1f});
  // The feeler hangs one unit to the side and well above the ground, so it never adds contact
  // lines of its own to the journal.
  auto* feeler = girl->AddComponent<eng::BoxCollider2D>();
  feeler->SetSize({0.2f, 0.2f});
  feeler->SetOffset({1, 0});
  feeler->SetIsTrigger(true);
  Steps(40);
  ASSERT_EQ(Count("Girl.OnCollisionEnter2D(Ground)"), 1);
  Journal().clear();
  for (int i = 0; i < 4; ++i) {
    const eng::Vec3 s = girl->transform().LocalScale();
    // Flipping the sign of x mirrors the body, the way a figure turns round. Four flips bring it
    // back to its first facing.
    girl->transform().SetLocalScale({-s.x, s.y, s.z});
    Steps(2);
  }
  // Remade shapes that still touch: no exit and re-entry.
  girl->GetComponent<eng::BoxCollider2D>()->SetSize({1.2f, 1});
  Steps(2);
  girl->transform().SetLocalScale({1.1f, 1, 1});
  Steps(2);
  // The type goes there and back between two steps, so the contact must survive although the body
  // was briefly of another kind.
  Body(girl).SetBodyType(eng::BodyType::Kinematic);
  Body(girl).SetBodyType(eng::BodyType::Dynamic);
  Steps(2);
  EXPECT_TRUE(Journal().empty());

  girl->transform().SetLocalScale({-1, 1, 1});
  Steps(1);
  const eng::Vec3 at = girl->transform().Position();
  // The offset of 1 times the scale of -1 puts the feeler on the left.
  EXPECT_TRUE(feeler->OverlapPoint({at.x - 1, at.y}));  // the offset turned with the body
  EXPECT_FALSE(feeler->OverlapPoint({at.x + 1, at.y}));
  // A change between solid and trigger is a new kind of contact: exit, then enter.
  girl->GetComponent<eng::BoxCollider2D>()->SetIsTrigger(true);
  Steps(1);
  EXPECT_EQ(Count("Girl.OnCollisionExit2D(Ground)"), 1);
  EXPECT_EQ(Count("Girl.OnTriggerEnter2D(Ground)"), 1);
}

TEST_F(Bodies, ARigidbodyAddedLaterCarriesTheCollidersBelowItAndRemovedLeavesThemStatic) {
  eng::GameObject* rock = eng::CreateObject("Rock");
  eng::GameObject* part = eng::CreateObject("Part", &rock->transform());
  part->transform().SetLocalPosition({1, 0, 0});
  part->AddComponent<eng::CircleCollider2D>();
  rock->AddComponent<eng::BoxCollider2D>();
  Steps(5);
  EXPECT_EQ(rock->transform().Position().y, 0);  // static so far
  auto* body = rock->AddComponent<eng::Rigidbody2D>();
  // The attachment is known as soon as the body is added, before any step, for its own collider
  // and for the one on the child.
  EXPECT_EQ(part->GetComponent<eng::Collider2D>()->AttachedRigidbody(), body);
  EXPECT_EQ(rock->GetComponent<eng::Collider2D>()->AttachedRigidbody(), body);
  Steps(10);
  EXPECT_LT(rock->transform().Position().y, -0.1f);
  // The body's mass stays as set whatever its colliders.
  body->SetGravityScale(0);
  body->SetVelocity({0, 0});
  body->AddForce({0, 100});
  Steps(1);
  // The body has mass 1, so the force gives 100 * 0.02 = 2. Mass worked out from the two shapes
  // would give another figure.
  EXPECT_NEAR(body->Velocity().y, 100 * 0.02f, 1e-5);

  eng::Destroy(body);
  Steps(1);
  // Read only after the step that follows the removal. A body still at work would climb 0.04 units
  // in each step, so the exact comparison below shows that the rock is static again.
  const float y = rock->transform().Position().y;
  EXPECT_EQ(part->GetComponent<eng::Collider2D>()->AttachedRigidbody(), nullptr);
  Steps(10);
  EXPECT_EQ(rock->transform().Position().y, y);
  // At x 1 the ray passes beside the rock's own box and can only meet the child's circle.
  auto hit = eng::Physics2D::RayCast({1, 10}, {0, -1}, 20);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->gameObject().Name(), "Part");
}

TEST_F(Bodies, AColliderMovedUnderAnotherBodyGoesWithIt) {
  eng::GameObject* marker = eng::CreateObject("Marker");
  marker->AddComponent<eng::CircleCollider2D>()->SetRadius(0.25f);
  eng::GameObject* cart = Crate("Cart", {5, 0});
  Body(cart).SetGravityScale(0);
  Body(cart).SetVelocity({2, 0});
  marker->transform().SetParent(&cart->transform());
  Steps(10);
  EXPECT_EQ(marker->GetComponent<eng::Collider2D>()->AttachedRigidbody(), &Body(cart));
  // The marker's left edge comes long before the cart, so the ray meets it first. The cart moved 2
  // * 0.02 * 10 = 0.4 units and the marker, which kept its world place when it was reparented,
  // moved with it.
  auto hit = eng::Physics2D::RayCast({-5, 0}, {1, 0}, 50);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->gameObject().Name(), "Marker");
  EXPECT_NEAR(hit->point.x, 0.4f - 0.25f, 1e-3);  // carried along 0.4 units
}

}  // namespace
