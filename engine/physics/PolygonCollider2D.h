// A solid polygon through `Points` (object-local, moved by the offset), in either winding.
// Concave outlines are split into triangles; the outline must not cross itself.
#pragma once

#include <vector>

#include "engine/physics/Collider2D.h"

namespace eng {

class PolygonCollider2D : public Collider2D {
 public:
  const std::vector<Vec2>& Points() const { return points_; }
  void SetPoints(std::vector<Vec2> points);
  // The outline in world units, as the object's transform places it now.
  std::vector<Vec2> WorldPoints() const;

  // Scene data sets "Points" ([[x, y], ...]) through the setter above, plus those of
  // Collider2D.

 protected:
  void BuildShapes(const ShapeFrame& frame, ShapeList& out) const override;

 private:
  std::vector<Vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

}  // namespace eng
