#include "engine/physics/BoxCollider2D.h"

#include <cmath>

#include "engine/physics/ShapeBuilder.h"
#include "engine/reflect/Reflect.h"

namespace eng {

GL_REFLECT(BoxCollider2D) { r.Base<Collider2D>().Property("Size", &BoxCollider2D::SetSize); }

void BoxCollider2D::SetSize(Vec2 size) {
  size_ = size;
  GeometryChanged();
}

void BoxCollider2D::BuildShapes(const ShapeFrame& frame, ShapeList& out) const {
  // Mirroring a rectangle about its own axes gives the same rectangle, so a negative scale
  // only moves its centre.
  out.AddBox(frame.Map(Offset()), 0.5f * std::fabs(size_.x * frame.scale.x), 0.5f * std::fabs(size_.y * frame.scale.y),
             frame.Angle());
}

}  // namespace eng
