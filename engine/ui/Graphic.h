// Base of everything a canvas draws: a colour (with alpha) and whether the pointer stops on
// it. A graphic fills its object's layout rectangle. A disabled graphic is neither drawn nor
// hit, but its object's children still are.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/DrawList.h"
#include "engine/ui/UiLayout.h"

namespace eng {

class Selectable;
class Toggle;

class Graphic : public Component {
 public:
  Color GetColor() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  float Alpha() const { return color_.a; }
  void SetAlpha(float a) { color_.a = a; }
  // A raycast target takes the pointer: it blocks whatever lies below it.
  bool RaycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool on) { raycastTarget_ = on; }
  // False while a toggle that uses this graphic as its check mark is off.
  bool CheckShown() const { return checkShown_; }

  // Appends the draw commands of this graphic placed on `frame`, its colour multiplied by
  // `multiplier` (canvas-group alpha and a button's tint). Nothing that would be invisible.
  virtual void Emit(const ui::Frame& frame, Color multiplier, std::vector<CanvasCommand>& out) const = 0;

  // Scene data sets "Color" and "RaycastTarget" through the setters above.

 protected:
  Color color_{};
  bool raycastTarget_ = true;

  Color DrawColor(Color multiplier) const {
    return {color_.r * multiplier.r, color_.g * multiplier.g, color_.b * multiplier.b, color_.a * multiplier.a};
  }

 private:
  friend class Selectable;
  friend class Toggle;
  friend class UiSystem;
  Handle<Selectable> tintSource_;  // the widget whose pressed or disabled look tints this
  bool checkShown_ = true;
};

}  // namespace eng
