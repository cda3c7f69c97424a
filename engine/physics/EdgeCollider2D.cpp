/*
 * Both setters store their value and then report changed geometry; BuildShapes adds the offset to
 * each local point, maps it through the frame and leaves welding, range checks and the choice of
 * edge or chain to ShapeList::AddEdges.
 */
#include "engine/physics/EdgeCollider2D.h"

#include "engine/physics/ShapeBuilder.h"
#include "engine/reflect/Reflect.h"

namespace eng {

GL_REFLECT(EdgeCollider2D) {
  r.Base<Collider2D>().Property("Points", &EdgeCollider2D::SetPoints).Property("Loop", &EdgeCollider2D::SetLoop);
}

void EdgeCollider2D::SetPoints(std::vector<Vec2> points) {
  points_ = std::move(points);
  GeometryChanged();
}

void EdgeCollider2D::SetLoop(bool loop) {
  loop_ = loop;
  GeometryChanged();
}

void EdgeCollider2D::BuildShapes(const ShapeFrame& frame, ShapeList& out) const {
  std::vector<b2Vec2> mapped;
  mapped.reserve(points_.size());
  for (Vec2 p : points_) mapped.push_back(frame.Map(p + Offset()));
  out.AddEdges(std::move(mapped), loop_);
}

}  // namespace eng
