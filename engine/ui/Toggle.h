// An on/off widget: each click flips it and runs onValueChanged, whose entries marked
// dynamic receive the new state (a bool). Its check graphic is drawn only while it is on.
#pragma once

#include "engine/core/Object.h"
#include "engine/reflect/EventList.h"
#include "engine/ui/Selectable.h"

namespace eng {

class Toggle : public Selectable {
 public:
  bool IsOn() const { return isOn_; }
  // Changes the state and runs onValueChanged; setting the state it already has does nothing.
  void SetIsOn(bool on);
  // Changes the state (and the check graphic) without running onValueChanged.
  void SetIsOnWithoutNotify(bool on);
  // The check mark: shown while on. Moving it to another graphic leaves the old one shown.
  Graphic* CheckGraphic() const { return graphic_.Get(); }
  void SetCheckGraphic(Graphic* g);

  void Awake() override;
  void OnPointerClick() override { SetIsOn(!isOn_); }

  // Scene data sets "IsOn" (without running onValueChanged) and "Graphic" (the check mark,
  // once the scene's references are resolved) through the setters above, and
  // "OnValueChanged", with Selectable's fields.
  EventList onValueChanged;

 private:
  void ShowCheck();
  bool isOn_ = true;
  Handle<Graphic> graphic_;
};

}  // namespace eng
