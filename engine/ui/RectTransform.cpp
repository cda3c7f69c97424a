/*
 * Reads an object's laid-out size and position, and solves the layout backwards to find the
 * anchored position that puts the pivot on a given canvas point.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiLayout.h"

namespace eng {

Vec2 RectTransform::Size() const { return ui::FrameOf(gameObject()).size; }

Vec2 RectTransform::CanvasPosition() const { return ui::ToCanvas(ui::FrameOf(gameObject()).toLayout.t.xy()); }

void RectTransform::SetCanvasPosition(Vec2 canvasPoint) {
  // A canvas always covers the whole screen, so its position cannot be set.
  if (gameObject().GetComponent<Canvas>()) return;
  const Transform* parent = transform().Parent();
  // Without a parent the anchors refer to the canvas itself.
  const ui::Frame pf = parent ? ui::FrameOf(parent->gameObject()) : ui::CanvasFrame();
  const auto target = ui::ToLocal(pf, canvasPoint);
  if (!target) return;  // the parent is squashed flat: no position reaches the point
  // Where the pivot sits with a zero anchoredPosition; the difference is the new one.
  const Vec2 lo = pf.min + Vec2{pf.size.x * anchorMin_.x, pf.size.y * anchorMin_.y};
  const Vec2 hi = pf.min + Vec2{pf.size.x * anchorMax_.x, pf.size.y * anchorMax_.y};
  // With a parent from -800 to 800, anchors 0 and 1 and a pivot of 0.5, base is 0 plus the local
  // position, so a target of 120 with no local offset gives 120.
  const Vec2 base = lo + Vec2{(hi.x - lo.x) * pivot_.x, (hi.y - lo.y) * pivot_.y} + transform().LocalPosition().xy();
  anchoredPosition_ = *target - base;
}

GL_REFLECT(RectTransform) {
  r.Property("AnchorMin", &RectTransform::SetAnchorMin);
  r.Property("AnchorMax", &RectTransform::SetAnchorMax);
  r.Property("Pivot", &RectTransform::SetPivot);
  r.Property("SizeDelta", &RectTransform::SetSizeDelta);
  r.Property("AnchoredPosition", &RectTransform::SetAnchoredPosition);
}

}  // namespace eng
