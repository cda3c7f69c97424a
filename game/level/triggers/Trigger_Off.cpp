/*
 * Switches the marker renderer off when the component wakes, and hides the target's children when
 * the registered message arrives; unset handles make either step do nothing.
 */
#include "game/level/triggers/Trigger_Off.h"

#include "game/level/triggers/TriggerCommon.h"

GL_REFLECT(Trigger_Off) { Trigger_Off::Register(r); }

void Trigger_Off::Register(eng::TypeBuilder<Trigger_Off>& r) {
  r.Field("_Target", &Trigger_Off::_Target);
  r.Field("_RDR", &Trigger_Off::_RDR);
  r.Op("Active_Trigger", &Trigger_Off::Active_Trigger);
}

void Trigger_Off::Awake() {
  if (_RDR) _RDR->SetEnabled(false);
}

void Trigger_Off::Active_Trigger() {
  if (_Target) triggers::SetChildrenActive(*_Target, false);
}
