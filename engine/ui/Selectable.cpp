/*
 * Works out whether a widget reacts and how it looks, from its own settings, its press flag and
 * the canvas groups above it. The looks are pulled while drawing: the target graphic's tintSource_
 * leads back here for CurrentTint, and the tree walk asks for CurrentScale, so a change of state
 * needs no notification.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace eng {

bool Selectable::IsInteractable() const {
  return interactable_ && IsActiveAndEnabled() && !gameObject().DestroyQueued() &&
         ui::GroupsAbove(gameObject(), true).interactable;
}

void Selectable::SetTargetGraphic(Graphic* g) {
  // The old graphic is cleared only while it still points here; another widget may have claimed it
  // since.
  if (Graphic* old = targetGraphic_.Get(); old && old->tintSource_ == this) old->tintSource_.Reset();
  targetGraphic_ = g;
  if (g) g->tintSource_ = this;
}

void Selectable::Awake() {
  Graphic* g = targetGraphic_.Get();
  if (!g) g = gameObject().GetComponent<Graphic>();
  SetTargetGraphic(g);
}

Color Selectable::CurrentTint() const {
  // White leaves the colour unchanged. disabledColor_ is for a widget that is enabled but blocked,
  // not for a disabled component.
  if (transition_ != Transition::ColorTint || !IsActiveAndEnabled()) return Color{};
  if (!IsInteractable()) return disabledColor_;
  return pressed_ ? pressedColor_ : Color{};
}

float Selectable::CurrentScale() const {
  return transition_ == Transition::Scale && pressed_ && IsActiveAndEnabled() ? pressedScale_ : 1.0f;
}

GL_REFLECT(Selectable) {
  r.Property("Interactable", &Selectable::SetInteractable);
  r.EnumProperty("Transition", &Selectable::SetTransition,
                 {{"None", Transition::None}, {"ColorTint", Transition::ColorTint}, {"Scale", Transition::Scale}});
  r.ReferenceProperty("TargetGraphic", &Selectable::SetTargetGraphic);
  r.Property("PressedColor", &Selectable::SetPressedColor);
  r.Property("DisabledColor", &Selectable::SetDisabledColor);
  r.Property("PressedScale", &Selectable::SetPressedScale);
  r.Op("SetInteractable", &Selectable::SetInteractable);
}

}  // namespace eng
