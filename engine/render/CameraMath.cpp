#include "engine/render/CameraMath.h"

#include <algorithm>
#include <cmath>

namespace eng::CameraMath {
namespace {
constexpr float kEps = 1e-5f;

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

Vec2 ClosestOnSegment(Vec2 a, Vec2 b, Vec2 p) {
  const Vec2 ab = b - a;
  const float len2 = Dot(ab, ab);
  if (len2 < kEps * kEps) return a;
  return a + ab * std::clamp(Dot(p - a, ab) / len2, 0.0f, 1.0f);
}

struct Box {
  Vec2 min, max;
};
Box BoundsOf(const std::vector<Vec2>& pts) {
  Box b{pts[0], pts[0]};
  for (Vec2 p : pts) {
    b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
    b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
  }
  return b;
}

// Where the centre of a view with these half extents may be so that the whole view is in
// the convex hull: each edge's half-plane moved inwards by the view's reach along its normal.
std::vector<Vec2> ValidCentres(const std::vector<Vec2>& hull, Vec2 half) {
  const Box b = BoundsOf(hull);
  std::vector<Vec2> region{b.min, {b.max.x, b.min.y}, b.max, {b.min.x, b.max.y}};
  for (size_t i = 0; i < hull.size() && !region.empty(); ++i) {
    const Vec2 a = hull[i], c = hull[(i + 1) % hull.size()];
    const Vec2 e = c - a;
    const float len = e.Length();
    if (len < kEps) continue;
    const Vec2 n{e.y / len, -e.x / len};  // outward for a counter-clockwise hull
    const float reach = std::fabs(n.x) * half.x + std::fabs(n.y) * half.y;
    region = ClipByHalfPlane(region, n, Dot(n, a) - reach);
  }
  return region;
}
}  // namespace

Vec2 HalfExtentsAtDepth(float fovDegrees, float aspect, float depth) {
  const float h = std::max(depth, kNearClip) * std::tan(fovDegrees * 0.5f * kDeg2Rad);
  return {h * aspect, h};
}

ScreenPoint WorldToScreen(Vec3 camera, float fovDegrees, Vec2 screenSize, Vec3 world) {
  ScreenPoint out;
  const float depth = world.z - camera.z;
  if (depth < kNearClip) return out;
  out.pixelsPerUnit = screenSize.y / (2.0f * depth * std::tan(fovDegrees * 0.5f * kDeg2Rad));
  out.pixel = {screenSize.x * 0.5f + (world.x - camera.x) * out.pixelsPerUnit,
               screenSize.y * 0.5f - (world.y - camera.y) * out.pixelsPerUnit};
  out.visible = true;
  return out;
}

Vec3 ScreenToWorld(Vec3 camera, float fovDegrees, Vec2 screenSize, Vec2 pixel, float planeZ) {
  const float depth = std::max(planeZ - camera.z, kNearClip);
  const float ppu = screenSize.y / (2.0f * depth * std::tan(fovDegrees * 0.5f * kDeg2Rad));
  return {camera.x + (pixel.x - screenSize.x * 0.5f) / ppu, camera.y - (pixel.y - screenSize.y * 0.5f) / ppu, planeZ};
}

Vec2 FramedPosition(Vec3 target, float cameraZ, float screenX, float screenY, float fovDegrees, float aspect) {
  const Vec2 half = HalfExtentsAtDepth(fovDegrees, aspect, target.z - cameraZ);
  return {target.x - (screenX - 0.5f) * 2.0f * half.x, target.y + (screenY - 0.5f) * 2.0f * half.y};
}

float Damp(float remaining, float dampTime, float dt) {
  if (dampTime <= kEps || std::fabs(remaining) <= kEps) return remaining;
  // -ln(0.01): what is left after dampTime is 1% of the distance.
  constexpr float kNegligibleResidual = 4.605170186f;
  return remaining * (1.0f - std::exp(-kNegligibleResidual * dt / dampTime));
}

Vec2 ShakeOffset(double phase, float amplitudeGain) {
  // Three incommensurate waves per axis read as irregular shaking; weights sum to 1.
  constexpr double kTau = 6.283185307179586;
  const double t = phase * kTau;
  const double x = 0.5 * std::sin(3.1 * t + 0.3) + 0.3 * std::sin(7.7 * t + 1.9) + 0.2 * std::sin(13.3 * t + 4.1);
  const double y = 0.5 * std::sin(2.7 * t + 2.2) + 0.3 * std::sin(6.1 * t + 0.7) + 0.2 * std::sin(11.9 * t + 5.3);
  const float k = kShakeUnitsPerGain * amplitudeGain;
  return {static_cast<float>(x) * k, static_cast<float>(y) * k};
}

std::vector<Vec2> ConvexHull(std::vector<Vec2> pts) {
  std::sort(pts.begin(), pts.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
  if (pts.size() < 3) return pts;
  // Andrew's monotone chain, counter-clockwise, collinear points dropped.
  std::vector<Vec2> hull(2 * pts.size());
  size_t k = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    while (k >= 2 && Cross(hull[k - 1] - hull[k - 2], pts[i] - hull[k - 2]) <= 0) --k;
    hull[k++] = pts[i];
  }
  for (size_t i = pts.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && Cross(hull[k - 1] - hull[k - 2], pts[i] - hull[k - 2]) <= 0) --k;
    hull[k++] = pts[i];
  }
  hull.resize(k - 1);
  return hull;
}

std::vector<Vec2> ClipByHalfPlane(const std::vector<Vec2>& polygon, Vec2 normal, float offset) {
  std::vector<Vec2> out;
  const size_t n = polygon.size();
  if (n == 0) return out;
  // A tolerance keeps regions that have shrunk to a segment or a point.
  const float tol = kEps * std::max(1.0f, std::fabs(offset));
  for (size_t i = 0; i < n; ++i) {
    const Vec2 a = polygon[i], b = polygon[(i + 1) % n];
    const float da = Dot(normal, a) - offset, db = Dot(normal, b) - offset;
    const bool ina = da <= tol, inb = db <= tol;
    if (ina) out.push_back(a);
    if (ina != inb && n > 1) {
      const float t = da / (da - db);
      out.push_back(a + (b - a) * t);
    }
  }
  return out;
}

Vec2 ClosestPointInConvex(const std::vector<Vec2>& convex, Vec2 p) {
  if (convex.empty()) return p;
  if (convex.size() == 1) return convex[0];
  float area = 0;
  for (size_t i = 0; i < convex.size(); ++i) area += Cross(convex[i], convex[(i + 1) % convex.size()]);
  if (std::fabs(area) > kEps) {
    const float sign = area > 0 ? 1.0f : -1.0f;
    bool inside = true;
    for (size_t i = 0; i < convex.size() && inside; ++i) {
      const Vec2 a = convex[i], b = convex[(i + 1) % convex.size()];
      inside = sign * Cross(b - a, p - a) >= -kEps;
    }
    if (inside) return p;
  }
  Vec2 best = convex[0];
  float bestD = -1;
  for (size_t i = 0; i < convex.size(); ++i) {
    const Vec2 q = ClosestOnSegment(convex[i], convex[(i + 1) % convex.size()], p);
    const float d = Dot(q - p, q - p);
    if (bestD < 0 || d < bestD) {
      bestD = d;
      best = q;
    }
  }
  return best;
}

Vec2 ConfineView(const std::vector<Vec2>& bounds, Vec2 halfExtents, Vec2 desired) {
  const std::vector<Vec2> hull = ConvexHull(bounds);
  if (hull.size() < 3) return desired;
  std::vector<Vec2> region = ValidCentres(hull, halfExtents);
  if (region.empty()) {
    // The view is larger than the bounds: on each axis where it does not fit, no more than
    // the bounds' own size can be kept inside, which centres the view on that axis.
    const Box b = BoundsOf(hull);
    Vec2 fit{std::min(halfExtents.x, (b.max.x - b.min.x) * 0.5f), std::min(halfExtents.y, (b.max.y - b.min.y) * 0.5f)};
    region = ValidCentres(hull, fit);
    // A slanted outline may still be too tight; shrink the view until some centre fits.
    if (region.empty()) {
      float lo = 0, hi = 1;
      std::vector<Vec2> best = hull;  // a view of no size fits anywhere in the hull
      for (int i = 0; i < 20; ++i) {
        const float mid = (lo + hi) * 0.5f;
        std::vector<Vec2> r = ValidCentres(hull, fit * mid);
        if (r.empty()) {
          hi = mid;
        } else {
          lo = mid;
          best = std::move(r);
        }
      }
      region = std::move(best);
    }
  }
  return ClosestPointInConvex(region, desired);
}

}  // namespace eng::CameraMath
