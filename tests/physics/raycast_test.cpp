// Ray casts: every collider along the ray, nearest first.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "tests/physics/PhysicsProbes.h"

using namespace physicstest;
using eng::Vec2;

namespace {

// Puts colliders into the world, steps it, casts rays through eng::Physics2D and compares the hits
// with positions worked out by hand. Names reduces a hit list to object names, which lets one
// comparison check membership, order and repeats together. A second, parameterised fixture feeds
// in shapes without area and looks for one log line and an empty ray cast. Tests that count log
// lines clear the capture first, because earlier messages would add to the count.
class RayCasts : public PhysicsTest {
 protected:
  // Keeps the order and any repeats of the hits, so a collider reported twice shows up as a
  // doubled name.
  std::vector<std::string> Names(const std::vector<eng::RaycastHit2D>& hits) {
    std::vector<std::string> out;
    for (const auto& h : hits) out.push_back(h.collider->gameObject().Name());
    return out;
  }
};

TEST_F(RayCasts, AllHitsComeNearestFirstWithTheirPointsNormalsAndDistances) {
  // Made out of order, so the order found is the order along the ray.
  StaticBox("Far", {6, 0}, {1, 1});
  StaticBox("Near", {2, 0}, {1, 1});
  eng::GameObject* mid = Crate("Middle", {4, 0});
  Body(mid).SetGravityScale(0);
  Steps(1);
  // The length of the direction must not stretch the results: with {2, 0} the first face is still
  // expected at 1.5, not 0.75, and the reach stays 10.
  const auto hits = eng::Physics2D::RayCastAll({0, 0}, {2, 0}, 10);  // direction need not be unit
  // This has to be an ASSERT: the loop below indexes a three-element array by hit number, and the
  // checks after it read hits[0] and hits[1].
  ASSERT_EQ(Names(hits), (std::vector<std::string>{"Near", "Middle", "Far"}));
  // Where the ray enters each box: the boxes are 1 wide, so the near face is half a unit before
  // the centre, as in 2 - 0.5 = 1.5.
  const float entries[] = {1.5f, 3.5f, 5.5f};
  for (size_t i = 0; i < hits.size(); ++i) {
    SCOPED_TRACE(hits[i].collider->gameObject().Name());
    EXPECT_NEAR(hits[i].distance, entries[i], 1e-4);
    // The fraction is the distance over the full reach: 1.5 / 10 = 0.15 for the first box.
    EXPECT_NEAR(hits[i].fraction, entries[i] / 10, 1e-5);
    EXPECT_NEAR(hits[i].point.x, entries[i], 1e-4);
    EXPECT_NEAR(hits[i].normal.x, -1, 1e-5);
  }
  // Only the crate has a body; the static boxes report a null rigidbody.
  EXPECT_EQ(hits[1].rigidbody, &Body(mid));
  EXPECT_EQ(hits[0].rigidbody, nullptr);

  auto nearest = eng::Physics2D::RayCast({0, 0}, {1, 0}, 10);
  ASSERT_TRUE(nearest);
  EXPECT_EQ(nearest->collider->gameObject().Name(), "Near");
  // 3.4 ends just short of the crate's face at 3.5, so only the first box is in reach.
  EXPECT_EQ(Names(eng::Physics2D::RayCastAll({0, 0}, {1, 0}, 3.4f)), (std::vector<std::string>{"Near"}));
  // From the other side the order turns round.
  EXPECT_EQ(Names(eng::Physics2D::RayCastAll({10, 0}, {-1, 0}, 10)),
            (std::vector<std::string>{"Far", "Middle", "Near"}));
}

TEST_F(RayCasts, TriggersCountUnlessLeftOutAndEachColliderIsHitOnce) {
  StaticBox("Coin", {2, 0}, {1, 1}, true);
  eng::GameObject* wall = eng::CreateObject("Wall");
  // A zigzag chain the ray crosses twice still counts as one collider.
  wall->AddComponent<eng::EdgeCollider2D>()->SetPoints({{4, -1}, {5, 1}, {6, -1}});
  StaticBox("Ground", {8, 0}, {1, 1});
  Steps(1);
  EXPECT_EQ(Names(eng::Physics2D::RayCastAll({0, 0}, {1, 0}, 20)),
            (std::vector<std::string>{"Coin", "Wall", "Ground"}));
  // The same ray with triggers ignored loses the coin and nothing else.
  EXPECT_EQ(Names(eng::Physics2D::RayCastAll({0, 0}, {1, 0}, 20, eng::TriggerQuery::Ignore)),
            (std::vector<std::string>{"Wall", "Ground"}));
  const auto wallHit = eng::Physics2D::RayCastAll({0, 0}, {1, 0}, 20, eng::TriggerQuery::Ignore).front();
  // The chain climbs from (4, -1) to (5, 1) and meets y = 0 halfway, at 4.5. It comes down through
  // y = 0 again at 5.5, and the nearer crossing is the one kept.
  EXPECT_NEAR(wallHit.point.x, 4.5f, 1e-4);
}

TEST_F(RayCasts, ARayFromInsideASolidShapeDoesNotReportIt) {
  StaticBox("Self", {0, 0}, {1, 1});
  StaticBox("Ground", {0, -2}, {4, 1});
  Steps(1);
  // The ray starts at the centre of Self and leaves through its lower face at -0.5, which must not
  // count as a hit. The ground's top is at -2 + 0.5 = -1.5, well within the reach of 3.
  EXPECT_EQ(Names(eng::Physics2D::RayCastAll({0, 0}, {0, -1}, 3)), (std::vector<std::string>{"Ground"}));
}

TEST_F(RayCasts, RaysThatCannotGoAnywhereFindNothing) {
  StaticBox("Box", {2, 0}, {1, 1});
  Steps(1);
  // No direction, no length, a negative length and a NaN direction each give an empty list rather
  // than an error or a stray hit.
  EXPECT_TRUE(eng::Physics2D::RayCastAll({0, 0}, {0, 0}, 10).empty());
  EXPECT_TRUE(eng::Physics2D::RayCastAll({0, 0}, {1, 0}, 0).empty());
  EXPECT_TRUE(eng::Physics2D::RayCastAll({0, 0}, {1, 0}, -5).empty());
  EXPECT_TRUE(eng::Physics2D::RayCastAll({0, 0}, {NAN, 0}, 10).empty());
  // A valid ray that misses: it goes straight up at x = 0, while the box begins at x = 1.5. A miss
  // makes the single-hit result test false.
  EXPECT_FALSE(eng::Physics2D::RayCast({0, 0}, {0, 1}, 10));
  // An infinite reach is allowed, unlike the NaN above.
  EXPECT_EQ(Names(eng::Physics2D::RayCastAll({0, 0}, {1, 0}, INFINITY)), (std::vector<std::string>{"Box"}));
}

TEST_F(RayCasts, ConcavePolygonsAreSolidOnlyWhereTheirOutlineIs) {
  // An L: the notch at the upper right is empty.
  eng::GameObject* ell = eng::CreateObject("Ell");
  ell->AddComponent<eng::PolygonCollider2D>()->SetPoints({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
  Steps(1);
  // Starting at y = 5 with a reach of 3.5, the ray ends at 1.5, above the notch floor at 1. A
  // shape filled out to its bounding box would have been hit at y = 2.
  EXPECT_FALSE(eng::Physics2D::RayCast({1.5f, 5}, {0, -1}, 3.5f));  // down into the notch
  auto floor = eng::Physics2D::RayCast({1.5f, 5}, {0, -1}, 10);
  ASSERT_TRUE(floor);
  EXPECT_NEAR(floor->point.y, 1, 1e-4);
  // At x = 0.5 the ray comes down on the upright arm of the L, whose top is at 2.
  auto top = eng::Physics2D::RayCast({0.5f, 5}, {0, -1}, 10);
  ASSERT_TRUE(top);
  EXPECT_NEAR(top->point.y, 2, 1e-4);
  // At y = 0.5 the ray runs through the whole foot of the L. However the concave outline is
  // represented inside, it must come back as a single hit.
  EXPECT_EQ(eng::Physics2D::RayCastAll({-1, 0.5f}, {1, 0}, 10).size(), 1u);  // one collider
}

// Geometry that has no area is reported once, with where it is, and collides with nothing.
struct BadShape {
  // Serves as the object's name, as part of the expected log line and as the test's name suffix,
  // where GoogleTest accepts only letters, digits and underscores.
  const char* name;
  // Must match the start of the logged line exactly, since CountPrefix searches for it.
  const char* type;
  // A plain function pointer, so the lambdas in the table cannot capture anything; all they work
  // on is the object passed in.
  void (*make)(eng::GameObject&);
};
class BadShapes : public PhysicsTest, public ::testing::WithParamInterface<BadShape> {};

TEST_P(BadShapes, AreReportedOnceAndIgnored) {
  eng::Log::ClearCapture();
  eng::GameObject* g = eng::CreateObject(GetParam().name);
  GetParam().make(*g);
  // Several steps and then a switch off and on give the collider repeated chances to complain
  // again; the count below must still be 1.
  Steps(3);
  g->SetActive(false);
  g->SetActive(true);
  Steps(1);
  const std::string line = std::string(GetParam().type) + " on \"" + GetParam().name +
                           "\" has no usable shape (check its size, radius or points); it collides with nothing";
  EXPECT_TRUE(eng::Log::ContainsError(line));
  EXPECT_EQ(eng::Log::CountPrefix(GetParam().type), 1);
  // The ray runs along y = 0 from -5 to 5, right through the origin where the shapes sit.
  EXPECT_TRUE(eng::Physics2D::RayCastAll({-5, 0}, {1, 0}, 10).empty());
}

// A box of zero width, a circle of radius 0, a polygon whose points lie on one line, and an edge
// whose two points coincide. The last argument names each case after its object, for example
// FlatBox.
INSTANTIATE_TEST_SUITE_P(
    Degenerate, BadShapes,
    ::testing::Values(
        BadShape{"FlatBox", "BoxCollider2D", [](eng::GameObject& g) { g.AddComponent<eng::BoxCollider2D>()->SetSize({0, 1}); }},
        BadShape{"Dot", "CircleCollider2D", [](eng::GameObject& g) { g.AddComponent<eng::CircleCollider2D>()->SetRadius(0); }},
        BadShape{"Line", "PolygonCollider2D",
                 [](eng::GameObject& g) {
                   g.AddComponent<eng::PolygonCollider2D>()->SetPoints({{-1, 0}, {0, 0}, {1, 0}});
                 }},
        BadShape{"Point", "EdgeCollider2D",
                 [](eng::GameObject& g) { g.AddComponent<eng::EdgeCollider2D>()->SetPoints({{0, 0}, {0, 0}}); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Unlike the shapes above, this box has a good size of its own and only its transform flattens it.
// That counts as a passing state, so nothing is logged and the collider returns with the scale.
TEST_F(RayCasts, AScaleThatPassesThroughZeroIsNoErrorAndTheColliderComesBack) {
  eng::Log::ClearCapture();
  eng::GameObject* pop = StaticBox("Pop", {2, 0}, {1, 1});
  pop->transform().SetLocalScale({0, 0, 1});
  Steps(1);
  EXPECT_TRUE(eng::Physics2D::RayCastAll({0, 0}, {1, 0}, 10).empty());
  pop->transform().SetLocalScale({1, 1, 1});
  Steps(1);
  EXPECT_EQ(eng::Physics2D::RayCastAll({0, 0}, {1, 0}, 10).size(), 1u);
  EXPECT_EQ(eng::Log::CountPrefix("BoxCollider2D"), 0);
}

}  // namespace
