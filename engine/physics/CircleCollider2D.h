// A circle of `Radius` world units around the offset; the radius follows the larger of the
// object's x and y scales.
#pragma once

#include "engine/physics/Collider2D.h"

namespace eng {

class CircleCollider2D : public Collider2D {
 public:
  float Radius() const { return radius_; }
  void SetRadius(float radius);

  // Scene data sets "Radius" through the setter above, plus those of Collider2D.

 protected:
  void BuildShapes(const ShapeFrame& frame, ShapeList& out) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace eng
