/*
 * Supplies one circle to the fixture building in Collider2D; a new radius is stored, then
 * GeometryChanged remakes the fixtures if the collider is attached.
 */
#include "engine/physics/CircleCollider2D.h"

#include "engine/physics/ShapeBuilder.h"
#include "engine/reflect/Reflect.h"

namespace eng {

GL_REFLECT(CircleCollider2D) { r.Base<Collider2D>().Property("Radius", &CircleCollider2D::SetRadius); }

void CircleCollider2D::SetRadius(float radius) {
  radius_ = radius;
  GeometryChanged();
}

void CircleCollider2D::BuildShapes(const ShapeFrame& frame, ShapeList& out) const {
  out.AddCircle(frame.Map(Offset()), radius_ * frame.MaxScale());
}

}  // namespace eng
