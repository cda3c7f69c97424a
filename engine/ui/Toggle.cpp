/*
 * Keeps the on/off state and passes it to the check graphic's checkShown_ flag, which drawing
 * reads. Every change of state goes through SetIsOnWithoutNotify; SetIsOn adds the event.
 */
#include "engine/ui/Toggle.h"

#include "engine/reflect/Reflect.h"
#include "engine/ui/Graphic.h"

namespace eng {

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  SetIsOnWithoutNotify(on);
  // Runs last, so listeners already see the new state and check mark.
  onValueChanged.Invoke(Value{on});
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  ShowCheck();
}

void Toggle::SetCheckGraphic(Graphic* g) {
  // Without this, a graphic given up while the toggle is off would stay hidden.
  if (Graphic* old = graphic_.Get()) old->checkShown_ = true;
  graphic_ = g;
  ShowCheck();
}

void Toggle::Awake() {
  Selectable::Awake();
  ShowCheck();
}

void Toggle::ShowCheck() {
  if (Graphic* g = graphic_.Get()) g->checkShown_ = isOn_;
}

GL_REFLECT(Toggle) {
  r.Base<Selectable>();
  r.Property("IsOn", &Toggle::SetIsOnWithoutNotify);
  r.ReferenceProperty("Graphic", &Toggle::SetCheckGraphic);
  r.Field("OnValueChanged", &Toggle::onValueChanged);
  r.Op("SetIsOn", &Toggle::SetIsOn);
  r.Op("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify);
}

}  // namespace eng
