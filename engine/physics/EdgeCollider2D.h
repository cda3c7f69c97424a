// A line through `Points` (object-local, moved by the offset), solid from both sides and
// with no area: ground lines and walls. Two points make one edge; more make a chain whose
// joints bodies slide over smoothly; `Loop` closes it back to the first point.
#pragma once

#include <vector>

#include "engine/physics/Collider2D.h"

namespace eng {

class EdgeCollider2D : public Collider2D {
 public:
  const std::vector<Vec2>& Points() const { return points_; }
  void SetPoints(std::vector<Vec2> points);
  bool Loop() const { return loop_; }
  void SetLoop(bool loop);

  // Scene data sets "Points" ([[x, y], ...]) and "Loop" through the setters above, plus
  // those of Collider2D.

 protected:
  void BuildShapes(const ShapeFrame& frame, ShapeList& out) const override;

 private:
  std::vector<Vec2> points_{{-0.5f, 0}, {0.5f, 0}};
  bool loop_ = false;
};

}  // namespace eng
