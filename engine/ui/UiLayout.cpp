/*
 * Computes where UI objects lie by composing frames from the canvas down. Each ChildFrame turns
 * anchors, pivot and transform into a local rectangle around the pivot plus a map to layout space.
 * Place, ToLocal, Contains and CanvasRect then read that frame, and y is flipped only where canvas
 * points enter or leave.
 */
#include "engine/ui/UiLayout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace eng::ui {
namespace {

Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
// The images of the local x and y axes under the map; their lengths are the stretch and their
// directions the turn.
Vec2 AxisX(const Affine& m) { return {m.m[0], m.m[1]}; }
Vec2 AxisY(const Affine& m) { return {m.m[3], m.m[4]}; }

}  // namespace

Vec2 ToLayout(Vec2 p) { return {p.x, Canvas::Size().y - p.y}; }
Vec2 ToCanvas(Vec2 p) { return {p.x, Canvas::Size().y - p.y}; }

Frame CanvasFrame() {
  Frame f;
  const Vec2 size = Canvas::Size();
  // The origin is the canvas centre, so min is minus half the size.
  f.toLayout.t = Vec3{size.x * 0.5f, size.y * 0.5f, 0};
  f.min = size * -0.5f;
  f.size = size;
  f.underCanvas = true;
  return f;
}

Frame ChildFrame(const Frame& parent, const GameObject& child, float extraScale) {
  const Transform& t = child.transform();
  Vec2 size = parent.size;
  Vec2 pivot{0.5f, 0.5f};
  Vec2 pivotAt = parent.min + parent.size * 0.5f;
  if (const RectTransform* rt = child.GetComponent<RectTransform>()) {
    const Vec2 lo = parent.min + Mul(parent.size, rt->AnchorMin());
    const Vec2 hi = parent.min + Mul(parent.size, rt->AnchorMax());
    // With a parent 400 wide, anchors 0 to 1 and a sizeDelta of -20, the width is 400 - 20 = 380.
    // A centred pivot then lies at -200 + 400 * 0.5 = 0 and min becomes -190, an inset of 10 on
    // each side.
    size = (hi - lo) + rt->SizeDelta();
    pivot = rt->Pivot();
    pivotAt = lo + Mul(hi - lo, pivot) + rt->AnchoredPosition();
  }
  const Vec3 local = t.LocalPosition();
  pivotAt += local.xy();
  Frame f;
  f.toLayout =
      parent.toLayout * Affine::TRS({pivotAt.x, pivotAt.y, local.z}, t.LocalEuler(), t.LocalScale() * extraScale);
  // The local origin is the pivot, which is why turning and scaling leave the pivot in place.
  f.min = -Mul(size, pivot);
  f.size = size;
  f.underCanvas = parent.underCanvas;
  return f;
}

Frame FrameOf(const GameObject& obj) {
  std::vector<const GameObject*> chain;
  const GameObject* g = &obj;
  bool canvas = false;
  for (;;) {
    // Stops at the nearest canvas without adding it to the chain, so a nested canvas starts again
    // from the whole canvas area, as it does in UiSystem's walk.
    if (g->GetComponent<Canvas>()) {
      canvas = true;
      break;
    }
    chain.push_back(g);
    const Transform* p = g->transform().Parent();
    if (!p) break;
    g = &p->gameObject();
  }
  Frame f = CanvasFrame();
  f.underCanvas = canvas;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) f = ChildFrame(f, **it);
  return f;
}

Placement Place(const Frame& f) { return Place(f, f.min, f.size); }

Placement Place(const Frame& f, Vec2 min, Vec2 size) {
  // A sizeDelta below minus the anchor span gives a negative size; it is clamped before the centre
  // is computed, so the rectangle collapses onto min.
  size = {std::max(0.0f, size.x), std::max(0.0f, size.y)};
  Placement p;
  p.center = ToCanvas(f.toLayout.Apply(Vec3{min.x + size.x * 0.5f, min.y + size.y * 0.5f, 0}).xy());
  Vec2 ax = AxisX(f.toLayout);
  const Vec2 ay = AxisY(f.toLayout);
  // A mirrored frame is drawn as a horizontal flip of the unmirrored turn.
  p.mirrored = ax.x * ay.y - ax.y * ay.x < 0;
  // A scale of (1, -1) has x axis (1, 0) and y axis (0, -1), so the cross product is -1. Negating
  // x gives a turn of 180 degrees, which with the horizontal flip equals the vertical flip asked
  // for.
  if (p.mirrored) ax = -ax;
  const float lx = ax.Length(), ly = ay.Length();
  if (lx > 1e-6f) {
    p.rotation = std::atan2(ax.y, ax.x) * kRad2Deg;
  } else if (ly > 1e-6f) {
    // With the x axis collapsed, the turn comes from the y axis, which stands 90 degrees ahead of
    // it.
    p.rotation = std::atan2(ay.y, ay.x) * kRad2Deg - 90.0f;
  }
  p.size = {size.x * lx, size.y * ly};
  p.scale = ly;
  return p;
}

std::optional<Vec2> ToLocal(const Frame& f, Vec2 canvasPoint) {
  const Vec2 ax = AxisX(f.toLayout), ay = AxisY(f.toLayout);
  const float det = ax.x * ay.y - ax.y * ay.x;
  if (std::fabs(det) < 1e-9f) return std::nullopt;
  const Vec2 d = ToLayout(canvasPoint) - f.toLayout.t.xy();
  // Solves d = x * ax + y * ay by Cramer's rule, hence the exit above when the determinant is
  // nearly zero.
  return Vec2{(d.x * ay.y - d.y * ay.x) / det, (ax.x * d.y - ax.y * d.x) / det};
}

bool Contains(const Frame& f, Vec2 canvasPoint) {
  if (f.size.x < 0 || f.size.y < 0) return false;
  const auto q = ToLocal(f, canvasPoint);
  // Tested in local space, so a turned rectangle is matched exactly and not by its bounds; the
  // edges count as inside.
  return q && q->x >= f.min.x && q->x <= f.min.x + f.size.x && q->y >= f.min.y && q->y <= f.min.y + f.size.y;
}

std::optional<Rect> CanvasRect(const GameObject& obj) {
  const Frame f = FrameOf(obj);
  if (!f.underCanvas) return std::nullopt;
  const Vec2 size{std::max(0.0f, f.size.x), std::max(0.0f, f.size.y)};
  const Vec2 corners[4] = {f.min, f.min + Vec2{size.x, 0}, f.min + Vec2{0, size.y}, f.min + size};
  // Start values beyond any real coordinate, so the first corner replaces them.
  Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
  for (Vec2 c : corners) {
    const Vec2 q = ToCanvas(f.toLayout.Apply(Vec3{c.x, c.y, 0}).xy());
    lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
    hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
  }
  return Rect{lo, hi - lo};
}

}  // namespace eng::ui
