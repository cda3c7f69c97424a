/*
 * On each late frame, a child more than half a Span left of the origin moves forward by one Span.
 */
#include "game/level/scenery/RainLoop.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"

GL_REFLECT(RainLoop) { r.Field("Span", &RainLoop::Span); }

void RainLoop::LateUpdate() {
  if (Span <= 0) return;
  const float half = Span * 0.5f;
  for (eng::Transform* child : transform().Children()) {
    eng::Vec3 p = child->LocalPosition();
    if (p.x >= -half) continue;
    // Adding Span keeps the overshoot, and so the spacing: with Span 160, -80.2 becomes 79.8.
    p.x += Span;
    child->SetLocalPosition(p);
  }
}
