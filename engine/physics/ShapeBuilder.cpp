/*
 * Turns collider geometry into Box2D shapes and fixtures. ShapeFrame::Map places local points, and
 * the ShapeList Add methods weld them, refuse degenerate or distant input by returning false, and
 * store what is left as shape definitions. Concave outlines, and convex ones with too many corners
 * for one Box2D polygon, pass through Triangulate. SameAs compares two finished lists within a
 * tolerance, and CreateFixtures puts a list on a body. Welding and area checks must stay ahead of
 * the Box2D calls, which assert on bad input.
 */
#include "engine/physics/ShapeBuilder.h"

#include <box2d/b2_body.h>
#include <box2d/b2_chain_shape.h>
#include <box2d/b2_fixture.h>

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace eng {
namespace {

// Box2D welds polygon points closer than half the linear slop and asserts on chain points
// closer than the slop; we weld first so that it never sees such input.
constexpr float kWeld = 0.5f * b2_linearSlop;
// The extra 1% keeps neighbours strictly further apart than the slop, where Box2D's check would
// fail on equality or rounding.
constexpr float kChainWeld = 1.01f * b2_linearSlop;
// Smallest polygon area we hand to Box2D, which asserts on (near) zero mass.
constexpr float kMinArea = b2_linearSlop * b2_linearSlop;

// Twice the signed area of the triangle o, a, b: positive for a left turn. (0, 0), (1, 0), (0, 1)
// gives 1.
float Cross(b2Vec2 o, b2Vec2 a, b2Vec2 b) { return b2Cross(a - o, b - o); }

bool Finite(b2Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

bool AllFinite(const std::vector<b2Vec2>& points) { return std::all_of(points.begin(), points.end(), Finite); }

// Shoelace sum: positive for counter-clockwise outlines, negative for clockwise ones, 0 for an
// empty list.
float SignedArea(const std::vector<b2Vec2>& p) {
  float twice = 0;
  for (size_t i = 0; i < p.size(); ++i) twice += b2Cross(p[i], p[(i + 1) % p.size()]);
  return 0.5f * twice;
}

// Drops each point that lies within `tolerance` of the one before it (and the last one if it
// meets the first, for closed outlines).
void WeldConsecutive(std::vector<b2Vec2>& p, float tolerance, bool closed) {
  // Distance is measured from the last point kept, not the last one read: with tolerance 1, points
  // at 0, 0.6 and 1.2 on a line keep 0 and 1.2.
  std::vector<b2Vec2> out;
  out.reserve(p.size());
  for (const b2Vec2& v : p)
    if (out.empty() || b2Distance(out.back(), v) >= tolerance) out.push_back(v);
  while (closed && out.size() > 1 && b2Distance(out.back(), out.front()) < tolerance) out.pop_back();
  p = std::move(out);
}

// The tolerance is 1e-5 for values up to 1 and grows with size beyond that: at 1000 it is 0.01.
bool Near(float a, float b) { return std::fabs(a - b) <= 1e-5f * std::max(1.0f, std::max(std::fabs(a), std::fabs(b))); }
bool Near(b2Vec2 a, b2Vec2 b) { return Near(a.x, b.x) && Near(a.y, b.y); }

// Each corner of a may match any corner of b, so the same outline started at another corner still
// counts as equal.
bool SamePolygon(const b2PolygonShape& a, const b2PolygonShape& b) {
  if (a.m_count != b.m_count) return false;
  for (int i = 0; i < a.m_count; ++i) {
    bool found = false;
    for (int k = 0; k < b.m_count && !found; ++k) found = Near(a.m_vertices[i], b.m_vertices[k]);
    if (!found) return false;
  }
  return true;
}

// The index check makes the std::get calls on b valid. An edge matches in either direction, while
// chain points are compared in order, so a reversed chain counts as different.
bool SameShape(const ShapeDef& a, const ShapeDef& b) {
  if (a.index() != b.index()) return false;
  if (auto* pa = std::get_if<b2PolygonShape>(&a)) return SamePolygon(*pa, std::get<b2PolygonShape>(b));
  if (auto* ca = std::get_if<b2CircleShape>(&a)) {
    const auto& cb = std::get<b2CircleShape>(b);
    return Near(ca->m_p, cb.m_p) && Near(ca->m_radius, cb.m_radius);
  }
  if (auto* ea = std::get_if<b2EdgeShape>(&a)) {
    const auto& eb = std::get<b2EdgeShape>(b);
    return (Near(ea->m_vertex1, eb.m_vertex1) && Near(ea->m_vertex2, eb.m_vertex2)) ||
           (Near(ea->m_vertex1, eb.m_vertex2) && Near(ea->m_vertex2, eb.m_vertex1));
  }
  const auto& ka = std::get<ChainDef>(a);
  const auto& kb = std::get<ChainDef>(b);
  if (ka.loop != kb.loop || ka.points.size() != kb.points.size()) return false;
  for (size_t i = 0; i < ka.points.size(); ++i)
    if (!Near(ka.points[i], kb.points[i])) return false;
  return true;
}

// Expects a counter-clockwise triangle; points on its border count as inside.
bool PointInTriangle(b2Vec2 p, b2Vec2 a, b2Vec2 b, b2Vec2 c) {
  return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

void CreateChainFixture(b2Body& body, b2FixtureDef def, const std::vector<b2Vec2>& p, bool loop,
                        std::vector<b2Fixture*>& out) {
  b2ChainShape chain;
  if (loop) {
    chain.CreateLoop(p.data(), static_cast<int32>(p.size()));
  } else {
    // Ghost vertices straight on from the ends keep the ends as smooth as the middle.
    const size_t n = p.size();
    // Each ghost mirrors the neighbour through the end point: a chain starting (0, 0), (1, 0) gets
    // (-1, 0). This reads two points from each end; AddEdges stores chains of at least three.
    chain.CreateChain(p.data(), static_cast<int32>(n), 2.0f * p[0] - p[1], 2.0f * p[n - 1] - p[n - 2]);
  }
  def.shape = &chain;
  out.push_back(body.CreateFixture(&def));
}

}  // namespace

// Scales, then turns, then moves. With scale (2, 1), a quarter turn and position (5, 0), the point
// (1, 0) becomes (2, 0), then (0, 2), then (5, 2). A negative scale on one axis flips the winding,
// which the polygon code accepts.
b2Vec2 ShapeFrame::Map(Vec2 local) const {
  const float x = local.x * scale.x, y = local.y * scale.y;
  const float c = std::cos(angle), s = std::sin(angle);
  return {position.x + c * x - s * y, position.y + s * x + c * y};
}

float ShapeFrame::MaxScale() const { return std::max(std::fabs(scale.x), std::fabs(scale.y)); }

// Returns the hull counter-clockwise. Fewer than three points come back when the input welds
// together or lies on one line, so callers must check the size.
std::vector<b2Vec2> ConvexHull(std::vector<b2Vec2> points) {
  std::vector<b2Vec2> unique;
  for (const b2Vec2& p : points) {
    const bool close = std::any_of(unique.begin(), unique.end(), [&](b2Vec2 u) { return b2Distance(u, p) < kWeld; });
    if (!close) unique.push_back(p);
  }
  if (unique.size() < 3) return unique;
  std::sort(unique.begin(), unique.end(), [](b2Vec2 a, b2Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  // Monotone chain; collinear points are dropped, as Box2D prefers.
  std::vector<b2Vec2> hull(2 * unique.size());
  size_t k = 0;
  for (size_t i = 0; i < unique.size(); ++i) {
    while (k >= 2 && Cross(hull[k - 2], hull[k - 1], unique[i]) <= 0) --k;
    hull[k++] = unique[i];
  }
  // The way back starts at the next-to-last point, as the last already ends the lower half; the
  // bound `lower` stops that half from being popped. The first point is pushed a second time at
  // the end, hence the resize to k - 1: a square ends with k = 5 and keeps 4.
  for (size_t i = unique.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && Cross(hull[k - 2], hull[k - 1], unique[i]) <= 0) --k;
    hull[k++] = unique[i];
  }
  hull.resize(k - 1);
  return hull;
}

// Ear clipping: cuts off a convex corner whose triangle holds no other point, until three points
// remain. Each pass removes one point or stops, so the loop ends; five points give at most three
// triangles.
std::vector<std::vector<b2Vec2>> Triangulate(std::vector<b2Vec2> polygon) {
  std::vector<std::vector<b2Vec2>> out;
  if (SignedArea(polygon) < 0) std::reverse(polygon.begin(), polygon.end());
  std::vector<b2Vec2> p = std::move(polygon);
  while (p.size() > 3) {
    const size_t n = p.size();
    bool clipped = false;
    for (size_t i = 0; i < n && !clipped; ++i) {
      const b2Vec2 a = p[(i + n - 1) % n], b = p[i], c = p[(i + 1) % n];
      const float turn = Cross(a, b, c);
      if (std::fabs(turn) <= kMinArea * 1e-3f) {
        // A straight run: the middle point adds nothing.
        p.erase(p.begin() + static_cast<long>(i));
        clipped = true;
        break;
      }
      if (turn < 0) continue;  // reflex corner
      bool empty = true;
      for (size_t k = 0; k < n && empty; ++k) {
        // The triangle's own corners lie on its border and would count as inside.
        if (k == i || k == (i + n - 1) % n || k == (i + 1) % n) continue;
        empty = !PointInTriangle(p[k], a, b, c);
      }
      if (!empty) continue;
      out.push_back({a, b, c});
      p.erase(p.begin() + static_cast<long>(i));
      clipped = true;
    }
    if (!clipped) break;  // not a simple polygon; keep what was found
  }
  // After an early stop more than three points remain, and that rest is dropped.
  if (p.size() == 3) out.push_back(p);
  return out;
}

b2Vec2 WorldPoint(float x, float y, bool* clamped) {
  // NaN and infinity become 0. The flag is set for them too, since NaN differs from everything,
  // but it is not cleared here, so the caller must start it at false.
  auto in = [clamped](float v) {
    const float c = std::isfinite(v) ? std::clamp(v, -kMaxWorldCoordinate, kMaxWorldCoordinate) : 0.0f;
    if (clamped && c != v) *clamped = true;
    return c;
  };
  return {in(x), in(y)};
}

// `reach` is how far the shape extends around p. A refusal here is also recorded in tooLarge_,
// unlike the other reasons for returning false.
bool ShapeList::InRange(b2Vec2 p, float reach) {
  if (std::fabs(p.x) + reach <= kMaxWorldCoordinate && std::fabs(p.y) + reach <= kMaxWorldCoordinate) return true;
  tooLarge_ = true;
  return false;
}

bool ShapeList::AddBox(b2Vec2 center, float halfWidth, float halfHeight, float angle) {
  // The negated comparisons refuse NaN as well as sizes that are too small, and the product
  // catches an area that overflows to infinity.
  if (!Finite(center) || !std::isfinite(angle) || !(halfWidth >= kWeld) || !(halfHeight >= kWeld) ||
      !std::isfinite(halfWidth * halfHeight))
    return false;
  // The half diagonal covers the box at any angle: half sizes 3 and 4 reach 5.
  if (!InRange(center, std::hypot(halfWidth, halfHeight))) return false;
  b2PolygonShape box;
  box.SetAsBox(halfWidth, halfHeight, center, angle);
  shapes_.emplace_back(box);
  return true;
}

bool ShapeList::AddCircle(b2Vec2 center, float radius) {
  if (!Finite(center) || !(radius >= kWeld) || !std::isfinite(radius)) return false;
  if (!InRange(center, radius)) return false;
  b2CircleShape circle;
  circle.m_p = center;
  circle.m_radius = radius;
  shapes_.emplace_back(circle);
  return true;
}

bool ShapeList::AddPolygon(std::vector<b2Vec2> points) {
  if (!AllFinite(points)) return false;
  for (const b2Vec2& p : points)
    if (!InRange(p, 0)) return false;
  WeldConsecutive(points, kWeld, true);
  if (points.size() < 3) return false;
  std::vector<b2Vec2> hull = ConvexHull(points);
  if (hull.size() < 3) return false;
  // Areas are compared rather than point counts, because the hull drops points on straight sides.
  // An L made from a 2 by 2 square less a 1 by 1 corner has area 3 against a hull of 3.5, so it is
  // split.
  const float area = std::fabs(SignedArea(points));
  // Convex when the outline covers its whole hull.
  const bool convex = std::fabs(SignedArea(hull) - area) <= 1e-4f * std::max(1.0f, area);
  std::vector<std::vector<b2Vec2>> pieces;
  if (convex && hull.size() <= static_cast<size_t>(b2_maxPolygonVertices)) {
    pieces.push_back(std::move(hull));
  } else {
    pieces = Triangulate(std::move(points));
  }
  bool added = false;
  for (auto& piece : pieces) {
    // Running the hull again puts the piece in counter-clockwise order and welds close corners;
    // slivers are skipped, and the result is true if at least one piece survives.
    std::vector<b2Vec2> h = ConvexHull(piece);
    if (h.size() < 3 || SignedArea(h) < kMinArea) continue;
    b2PolygonShape shape;
    shape.Set(h.data(), static_cast<int32>(h.size()));
    shapes_.emplace_back(shape);
    added = true;
  }
  return added;
}

bool ShapeList::AddEdges(std::vector<b2Vec2> points, bool loop) {
  if (!AllFinite(points)) return false;
  for (const b2Vec2& p : points)
    if (!InRange(p, 0)) return false;
  WeldConsecutive(points, kChainWeld, loop);
  if (points.size() < 2) return false;
  if (points.size() == 2) {
    // A loop of two points is the same single edge.
    b2EdgeShape edge;
    edge.SetTwoSided(points[0], points[1]);
    shapes_.emplace_back(edge);
    return true;
  }
  // At least three points are left here, as CreateLoop requires.
  shapes_.emplace_back(ChainDef{std::move(points), loop});
  return true;
}

// Shapes are compared by position in the list, so the same shapes in another order count as
// different.
bool ShapeList::SameAs(const ShapeList& other) const {
  if (shapes_.size() != other.shapes_.size()) return false;
  for (size_t i = 0; i < shapes_.size(); ++i)
    if (!SameShape(shapes_[i], other.shapes_[i])) return false;
  return true;
}

void ShapeList::CreateFixtures(b2Body& body, const b2FixtureDef& def, std::vector<b2Fixture*>& out) const {
  for (const ShapeDef& shape : shapes_) {
    // A copy per shape leaves the caller's definition untouched. CreateFixture clones the shape it
    // is given, so pointing at a local or stored one is enough.
    b2FixtureDef d = def;
    if (const auto* chain = std::get_if<ChainDef>(&shape)) {
      // Box2D chains collide on one side only; a second chain the other way round makes
      // the line solid from both sides while keeping the joints smooth.
      std::vector<b2Vec2> reversed(chain->points.rbegin(), chain->points.rend());
      CreateChainFixture(body, d, chain->points, chain->loop, out);
      CreateChainFixture(body, d, reversed, chain->loop, out);
      continue;
    }
    std::visit(
        [&](const auto& one) {
          using S = std::decay_t<decltype(one)>;
          // ChainDef is not a Box2D shape, so its address could not be assigned to d.shape; chains
          // were handled above.
          if constexpr (!std::is_same_v<S, ChainDef>) {
            d.shape = &one;
            out.push_back(body.CreateFixture(&d));
          }
        },
        shape);
  }
}

}  // namespace eng
