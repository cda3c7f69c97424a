// Box2D shapes made from collider geometry: placement into body space, validation of
// degenerate input (Box2D asserts or substitutes a unit box on it), concave polygons as
// triangles, and two-sided smooth chains.
#pragma once

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_polygon_shape.h>

#include <variant>
#include <vector>

#include "engine/core/Math.h"

class b2Body;
class b2Fixture;
struct b2FixtureDef;

namespace eng {

// Farthest a shape or a body may reach from the origin. Box2D asserts on positions that are
// not numbers, and its mass and contact sums overflow long before a float does; no level comes
// within a thousandth of this.
inline constexpr float kMaxWorldCoordinate = 1e6f;
// The point with each coordinate that is not a number (made 0) or beyond kMaxWorldCoordinate
// pulled in; `clamped`, when given, tells whether anything was.
b2Vec2 WorldPoint(float x, float y, bool* clamped = nullptr);
// An angle for Box2D: 0 when it is not a number.
inline float WorldAngle(float radians) { return radians == radians && radians - radians == 0 ? radians : 0.0f; }

// Maps a collider-local point into body-local space: scale, then rotate, then move.
struct ShapeFrame {
  b2Vec2 position{0, 0};
  float angle = 0;  // radians
  b2Vec2 scale{1, 1};

  b2Vec2 Map(Vec2 local) const;
  // Rotation of the frame, for oriented boxes.
  float Angle() const { return angle; }
  // Largest absolute scale, which is how a circle's radius follows a non-uniform scale.
  float MaxScale() const;
};

// A chain of edges with smooth joints; made into one-sided Box2D chains, once each way,
// so that it is solid from both sides.
struct ChainDef {
  std::vector<b2Vec2> points;
  bool loop = false;
};

using ShapeDef = std::variant<b2PolygonShape, b2CircleShape, b2EdgeShape, ChainDef>;

class ShapeList {
 public:
  // Each returns false (adding nothing) when the input has no usable extent.
  bool AddBox(b2Vec2 center, float halfWidth, float halfHeight, float angle);
  bool AddCircle(b2Vec2 center, float radius);
  // Any simple polygon, either winding; convex ones of up to 8 points make one shape.
  bool AddPolygon(std::vector<b2Vec2> points);
  // Two points make a two-sided edge; more (or a loop) make a smooth chain.
  bool AddEdges(std::vector<b2Vec2> points, bool loop);

  bool Empty() const { return shapes_.empty(); }
  // Some input was left out for reaching beyond kMaxWorldCoordinate.
  bool TooLarge() const { return tooLarge_; }
  const std::vector<ShapeDef>& Shapes() const { return shapes_; }
  // Same shapes within a small tolerance (vertex order aside), so a rebuild can be skipped.
  bool SameAs(const ShapeList& other) const;
  // Creates the fixtures on `body` from the shared settings in `def` (its shape is ignored).
  void CreateFixtures(b2Body& body, const b2FixtureDef& def, std::vector<b2Fixture*>& out) const;

 private:
  bool InRange(b2Vec2 p, float reach);
  std::vector<ShapeDef> shapes_;
  bool tooLarge_ = false;
};

// Convex hull of welded points (counter-clockwise); fewer than 3 points when degenerate.
std::vector<b2Vec2> ConvexHull(std::vector<b2Vec2> points);
// Triangles of a simple polygon by ear clipping, counter-clockwise.
std::vector<std::vector<b2Vec2>> Triangulate(std::vector<b2Vec2> polygon);

}  // namespace eng
