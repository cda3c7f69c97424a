// Base of the widgets that take presses (Button, Toggle). The pointer reaches a widget
// through a raycast-target graphic on its object or below it; the nearest enabled widget
// up from the graphic gets the press. A widget that is not interactable swallows the press
// without reacting. While pressed it shows its pressed look; while not interactable, its
// disabled look.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

namespace eng {

// How a widget shows that it is pressed or not interactable.
enum class Transition {
  None,
  ColorTint,  // multiplies the target graphic's colour by PressedColor or DisabledColor
  Scale,      // draws the widget's object and children at PressedScale while pressed
};

class Selectable : public Component {
 public:
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool on) { interactable_ = on; }
  Transition GetTransition() const { return transition_; }
  void SetTransition(Transition t) { transition_ = t; }
  // The tints of the ColorTint transition, and the scale of the Scale transition.
  Color PressedColor() const { return pressedColor_; }
  void SetPressedColor(Color c) { pressedColor_ = c; }
  Color DisabledColor() const { return disabledColor_; }
  void SetDisabledColor(Color c) { disabledColor_ = c; }
  float PressedScale() const { return pressedScale_; }
  void SetPressedScale(float s) { pressedScale_ = s; }
  // Interactable, enabled, shown, and allowed by every canvas group above it.
  bool IsInteractable() const;
  // Held down by the pointer, which is still over it.
  bool IsPressed() const { return pressed_; }

  // The graphic that shows the tint; the first graphic on this object unless configured.
  // Setting it makes the graphic take this widget's tint (and the old one drop it).
  Graphic* TargetGraphic() const { return targetGraphic_.Get(); }
  void SetTargetGraphic(Graphic* g);
  // Colour multiplied into the target graphic now (white when nothing applies).
  Color CurrentTint() const;
  // Extra scale of the object while its pressed look shows (1 otherwise).
  float CurrentScale() const;

  void Awake() override;
  void OnDisable() override { pressed_ = false; }

  // The pointer went down on it.
  virtual void OnPointerDown() {}
  // The pointer went down and came up on it: a click.
  virtual void OnPointerClick() = 0;

  // Scene data sets "Interactable", "Transition" (None, ColorTint, Scale), "PressedColor",
  // "DisabledColor" and "PressedScale" through the setters above, and "TargetGraphic"
  // through SetTargetGraphic once the scene's references are resolved.

 private:
  friend class UiSystem;
  bool interactable_ = true;
  Transition transition_ = Transition::ColorTint;
  Handle<Graphic> targetGraphic_;
  Color pressedColor_{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor_{0.78f, 0.78f, 0.78f, 0.5f};
  float pressedScale_ = 0.9f;
  bool pressed_ = false;
};

}  // namespace eng
