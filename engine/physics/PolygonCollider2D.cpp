/*
 * Keeps an outline in local points and maps it two ways, adding the offset before the mapping in
 * both. BuildShapes goes through the given frame to ShapeList::AddPolygon, which handles winding
 * and concave outlines; WorldPoints goes through the object's current transform and changes
 * nothing.
 */
#include "engine/physics/PolygonCollider2D.h"

#include "engine/core/Transform.h"
#include "engine/physics/ShapeBuilder.h"
#include "engine/reflect/Reflect.h"

namespace eng {

GL_REFLECT(PolygonCollider2D) { r.Base<Collider2D>().Property("Points", &PolygonCollider2D::SetPoints); }

void PolygonCollider2D::SetPoints(std::vector<Vec2> points) {
  points_ = std::move(points);
  GeometryChanged();
}

std::vector<Vec2> PolygonCollider2D::WorldPoints() const {
  std::vector<Vec2> out;
  out.reserve(points_.size());
  const Affine toWorld = transform().LocalToWorld();
  for (Vec2 p : points_) out.push_back(toWorld.Apply(Vec3(p + Offset())).xy());
  return out;
}

void PolygonCollider2D::BuildShapes(const ShapeFrame& frame, ShapeList& out) const {
  std::vector<b2Vec2> mapped;
  mapped.reserve(points_.size());
  for (Vec2 p : points_) mapped.push_back(frame.Map(p + Offset()));
  out.AddPolygon(std::move(mapped));
}

}  // namespace eng
