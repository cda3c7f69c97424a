// A rectangle of `Size` world units (before the object's scale), centred on the offset.
#pragma once

#include "engine/physics/Collider2D.h"

namespace eng {

class BoxCollider2D : public Collider2D {
 public:
  Vec2 Size() const { return size_; }
  void SetSize(Vec2 size);

  // Scene data sets "Size" through the setter above, plus those of Collider2D.

 protected:
  void BuildShapes(const ShapeFrame& frame, ShapeList& out) const override;

 private:
  Vec2 size_{1, 1};
};

}  // namespace eng
