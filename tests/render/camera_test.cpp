// Camera geometry as plain functions, then the follow camera and confiner in a scene.
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/app/Harness.h"
#include "engine/core/Api.h"
#include "engine/core/SceneManager.h"
#include "engine/render/CameraMath.h"
#include "engine/render/FollowCamera.h"
#include "engine/render/RenderSystem.h"

namespace {
namespace cm = eng::CameraMath;
using eng::Vec2;
using eng::Vec3;

// Checks the camera maths first with plain numbers, comparing projection, framing, damping, shake
// and confinement with results worked out by hand. A small scene then runs the same ideas
// together: a test moves the player or changes a follow camera setting, steps frames, and reads
// where the camera ended up. Screen positions are compared as fractions of kScreen, so the framing
// checks do not depend on its pixel size.
constexpr Vec2 kScreen{1600, 900};
constexpr float kAspect = 16.0f / 9.0f;
// The field of view is vertical: at distance 10 the view is 20 * tan 30 = 11.55 units high, so 900
// pixels give about 77.9 per unit.
const float kPpu10 = 900 / (20 * std::tan(30 * eng::kDeg2Rad));  // pixels per unit 10 units away

TEST(CameraMath, PerspectiveScalesWithDepthSoDeeperLayersSlideLess) {
  const Vec3 cam{0, 0, -10};
  const auto centre = cm::WorldToScreen(cam, 60, kScreen, {0, 0, 0});
  ASSERT_TRUE(centre.visible);
  EXPECT_NEAR(centre.pixel.x, 800, 1e-3);
  EXPECT_NEAR(centre.pixel.y, 450, 1e-3);
  EXPECT_NEAR(centre.pixelsPerUnit, kPpu10, 1e-3);
  const auto up = cm::WorldToScreen(cam, 60, kScreen, {1, 1, 0});
  EXPECT_NEAR(up.pixel.x, 800 + kPpu10, 1e-3);
  EXPECT_NEAR(up.pixel.y, 450 - kPpu10, 1e-3) << "world y up is screen y down";
  // A camera step of one unit moves a layer by its pixels per unit: 1/depth.
  for (float z : {0.0f, 10.0f, 30.0f}) {
    // Moving the camera right slides the image left, hence a - b is positive. At z = 30 the depth
    // is 40, so the layer moves 77.9 * 10 / 40 = 19.5 pixels.
    const float a = cm::WorldToScreen({0, 0, -10}, 60, kScreen, {0, 0, z}).pixel.x;
    const float b = cm::WorldToScreen({1, 0, -10}, 60, kScreen, {0, 0, z}).pixel.x;
    EXPECT_NEAR(a - b, kPpu10 * 10 / (z + 10), 1e-3) << "z " << z;
  }
  // A point at the camera's own depth has no finite projection, and one behind it would come out
  // mirrored, so both must report not visible.
  EXPECT_FALSE(cm::WorldToScreen(cam, 60, kScreen, {0, 0, -10}).visible);
  EXPECT_FALSE(cm::WorldToScreen(cam, 60, kScreen, {0, 0, -20}).visible);
  // A pixel alone is only a ray, so the inverse also needs the z plane to meet; 0 is the plane the
  // point came from.
  const Vec3 back = cm::ScreenToWorld(cam, 60, kScreen, up.pixel, 0);
  EXPECT_NEAR(back.x, 1, 1e-4);
  EXPECT_NEAR(back.y, 1, 1e-4);
}

TEST(CameraMath, FramingPutsTheTargetAtItsScreenFractions) {
  struct Case {
    float sx, sy, fov;
    Vec3 target;
  };
  const Case cases[] = {{0.5f, 0.5f, 60, {3, 4, 0}},
                        {0.3f, 0.5f, 60, {3, 4, 0}},
                        {0.5f, 0.7f, 60, {-2, 1, 0}},
                        {0.25f, 0.8f, 90, {10, -5, 5}}};
  for (const Case& c : cases) {
    // In the second case the target sits 0.2 of the 20.53 unit view width left of centre, so the
    // camera must stand 4.11 to its right, at x = 7.11. Projecting the target back through that
    // camera checks this without repeating the formula.
    const Vec2 cam = cm::FramedPosition(c.target, -10, c.sx, c.sy, c.fov, kAspect);
    const auto p = cm::WorldToScreen({cam.x, cam.y, -10}, c.fov, kScreen, c.target);
    EXPECT_NEAR(p.pixel.x / kScreen.x, c.sx, 1e-4);
    EXPECT_NEAR(p.pixel.y / kScreen.y, c.sy, 1e-4) << "screen Y counts from the top";
  }
}

TEST(CameraMath, DampingIsFrameRateIndependentAndZeroSnaps) {
  EXPECT_FLOAT_EQ(cm::Damp(5, 0, 1.0f / 60), 5);
  // Cuts one second into equal steps. Damp returns the part of the remaining distance to cover in
  // this step, and the leftovers must multiply to 1% whatever the step count, so 10 units end at
  // 9.9.
  auto run = [](int steps) {
    float pos = 0;
    for (int i = 0; i < steps; ++i) pos += cm::Damp(10 - pos, 1, 1.0f / steps);
    return pos;
  };
  EXPECT_NEAR(run(60), 9.9f, 1e-3) << "99% after the damping time";
  EXPECT_NEAR(run(30), run(120), 1e-3);
}

TEST(CameraMath, ShakeStaysWithinItsAmplitudeAndIsStillAtZero) {
  float biggest = 0;
  for (int i = 0; i < 2000; ++i) {
    const Vec2 o = cm::ShakeOffset(i * 0.013, 1.5f);
    biggest = std::max({biggest, std::fabs(o.x), std::fabs(o.y)});
    EXPECT_EQ(cm::ShakeOffset(i * 0.013, 0), (Vec2{0, 0}));
  }
  // The limit holds for each axis separately, not for the length of the offset.
  EXPECT_LE(biggest, cm::kShakeUnitsPerGain * 1.5f + 1e-5f);
  EXPECT_GT(biggest, cm::kShakeUnitsPerGain * 1.5f * 0.5f) << "it does shake";
}

// True when the rectangle of the view lies inside the convex polygon.
bool ViewInside(const std::vector<Vec2>& poly, Vec2 c, Vec2 half) {
  // The hull fills in dents, matching how the confiner treats a concave outline, and the side test
  // below relies on its corners running counterclockwise.
  const auto hull = cm::ConvexHull(poly);
  for (float sx : {-1.0f, 1.0f})
    for (float sy : {-1.0f, 1.0f}) {
      const Vec2 p{c.x + sx * half.x, c.y + sy * half.y};
      for (size_t i = 0; i < hull.size(); ++i) {
        const Vec2 a = hull[i], b = hull[(i + 1) % hull.size()];
        // A negative cross product puts the corner to the right of the edge, which is outside. As
        // the hull is convex, checking the four corners covers the whole view.
        if ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x) < -1e-3f) return false;
      }
    }
  return true;
}

TEST(CameraMath, ConfinerKeepsTheWholeViewInsideTheBounds) {
  const std::vector<Vec2> box{{0, 0}, {40, 0}, {40, 20}, {0, 20}};
  const Vec2 half{5, 3};
  EXPECT_EQ(cm::ConfineView(box, half, {10, 10}), (Vec2{10, 10})) << "inside: untouched";
  // With half extents 5 and 3 the centre may range over x 5 to 35 and y 3 to 17, so each axis is
  // clamped by itself.
  const Vec2 leftLow = cm::ConfineView(box, half, {-7, -9});
  EXPECT_NEAR(leftLow.x, 5, 1e-4);
  EXPECT_NEAR(leftLow.y, 3, 1e-4);
  const Vec2 right = cm::ConfineView(box, half, {100, 10});
  EXPECT_NEAR(right.x, 35, 1e-4);
  EXPECT_NEAR(right.y, 10, 1e-4);
  // Wider than the bounds: centred on that axis, still confined on the other.
  const Vec2 wide = cm::ConfineView(box, {30, 3}, {100, 30});
  EXPECT_NEAR(wide.x, 20, 1e-3);
  EXPECT_NEAR(wide.y, 17, 1e-3);
  // A slanted convex outline and a concave one (taken by its hull).
  const std::vector<Vec2> slanted{{0, 0}, {30, 0}, {40, 15}, {10, 15}};
  const std::vector<Vec2> concave{{0, 0}, {30, 0}, {30, 20}, {15, 5}, {0, 20}};
  for (const auto* poly : {&slanted, &concave})
    for (Vec2 want : {Vec2{-10, -10}, Vec2{50, 20}, Vec2{20, 7}, Vec2{35, 0}}) {
      const Vec2 got = cm::ConfineView(*poly, half, want);
      EXPECT_TRUE(ViewInside(*poly, got, half)) << want.x << "," << want.y << " -> " << got.x << "," << got.y;
    }
  EXPECT_EQ(cm::ConfineView({{0, 0}, {1, 1}}, half, {9, 9}), (Vec2{9, 9})) << "no polygon, no bounds";
}

// A player, a camera that frames it at (0.3, 0.6), and bounds spanning x -20 to 60 and y -10 to
// 20. Damping starts at 0, so one frame is enough to reach the exact framing. The raw pointers
// belong to the loaded scene and last no longer than the harness.
class FollowScene : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto scene = nlohmann::json::parse(R"({"objects": [
      {"name": "Bounds", "position": [0, 0, 0]},
      {"name": "Player", "position": [0, 0, 0]},
      {"name": "Camera", "position": [0, 0, -10], "components": [
        {"type": "Camera", "FieldOfView": 60},
        {"type": "FollowCamera", "Follow": "Player", "ScreenX": 0.3, "ScreenY": 0.6, "FieldOfView": 60,
         "XDamping": 0, "YDamping": 0},
        {"type": "CameraConfiner", "BoundingShape": "Bounds",
         "Points": [[-20, -10], [60, -10], [60, 20], [-20, 20]]}]}]})");
    ASSERT_TRUE(h_.engine().Scenes().LoadFromJson("Follow", scene));
    player_ = eng::FindObject("Player");
    camera_ = eng::FindObject("Camera")->GetComponent<eng::Camera>();
    follow_ = camera_->gameObject().GetComponent<eng::FollowCamera>();
  }
  Vec2 TargetOnScreen() const {
    const auto p = camera_->WorldToScreen(player_->transform().Position(), kScreen);
    return {p.pixel.x / kScreen.x, p.pixel.y / kScreen.y};
  }
  Vec2 Half() const { return camera_->HalfExtentsAt(0, kAspect); }

  eng::Harness h_;
  eng::GameObject* player_ = nullptr;
  eng::Camera* camera_ = nullptr;
  eng::FollowCamera* follow_ = nullptr;
};

TEST_F(FollowScene, HoldsTheTargetAtItsFramingEveryFrame) {
  // These positions keep the view clear of the bounds, where the confiner would break the framing:
  // at x = 12.5 the camera stands at 16.6 and sees up to about 26.9.
  for (float x : {0.0f, 5.0f, 12.5f}) {
    player_->transform().SetPosition({x, 2, 0});
    h_.StepFrames(1);
    EXPECT_NEAR(TargetOnScreen().x, 0.3f, 1e-3);
    EXPECT_NEAR(TargetOnScreen().y, 0.6f, 1e-3);
  }
  EXPECT_FLOAT_EQ(camera_->transform().Position().z, -10) << "the camera keeps its depth";
}

TEST_F(FollowScene, DampingLagsThenCatchesUp) {
  follow_->XDamping = 1;
  h_.StepFrames(1);
  player_->transform().SetPosition({10, 0, 0});
  // If 1% is left after 1 s, then 0.1 s leaves about 63%, or 6.3 of the 10 units, which puts the
  // target near 0.61 of the width.
  h_.StepFrames(6);  // 0.1 s of a 1 s damping
  EXPECT_LT(TargetOnScreen().x, 0.9f);
  EXPECT_GT(TargetOnScreen().x, 0.35f);
  h_.StepSeconds(2);
  EXPECT_NEAR(TargetOnScreen().x, 0.3f, 1e-3);
}

TEST_F(FollowScene, ConfinerHoldsTheViewInsideWhereverTheTargetGoesAndShakes) {
  const Vec2 half = Half();
  // Shaking while pressed against an edge checks that the offset is confined too, not added after
  // the view was clamped.
  follow_->AmplitudeGain = 1.5f;
  for (Vec3 p : {Vec3{-100, 0, 0}, Vec3{100, 50, 0}, Vec3{0, -40, 0}}) {
    player_->transform().SetPosition(p);
    for (int i = 0; i < 30; ++i) {
      h_.StepFrames(1);
      const Vec3 c = camera_->Position();
      EXPECT_GE(c.x - half.x, -20 - 1e-3);
      EXPECT_LE(c.x + half.x, 60 + 1e-3);
      EXPECT_GE(c.y - half.y, -10 - 1e-3);
      EXPECT_LE(c.y + half.y, 20 + 1e-3);
    }
  }
}

TEST_F(FollowScene, ShakeMovesTheViewOnlyWhileItsAmplitudeIsAboveZero) {
  // Far enough from the bounds that the confiner cannot cut the shake short.
  player_->transform().SetPosition({10, 3, 0});
  h_.StepFrames(1);
  const Vec3 still = camera_->Position();
  follow_->AmplitudeGain = 1;
  float moved = 0;
  for (int i = 0; i < 20; ++i) {
    h_.StepFrames(1);
    moved = std::max(moved, (camera_->Position() - still).Length());
  }
  EXPECT_GT(moved, 0.05f);
  // At gain 1 each axis may move 0.25, so the diagonal is at most about 0.354.
  EXPECT_LE(moved, 0.25f * std::sqrt(2.0f) + 1e-4f);
  follow_->AmplitudeGain = 0;
  h_.StepFrames(1);
  // Coming back to the same place shows that shake is an offset for the frame and does not build
  // up in the camera's position.
  EXPECT_NEAR((camera_->Position() - still).Length(), 0, 1e-5);
}

TEST_F(FollowScene, FieldOfViewReachesTheCameraAndWidensTheView) {
  follow_->FieldOfView = 90;
  h_.StepFrames(1);
  EXPECT_FLOAT_EQ(camera_->FieldOfView, 90);
  // The follow camera's value replaces the 60 set on the camera, and at depth 10 half the height
  // is 10 * tan 45 = 10.
  EXPECT_NEAR(Half().y, 10, 1e-4);
}

}  // namespace
