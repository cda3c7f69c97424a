/*
 * Leaves just the marker's child showing when the component wakes, then shows the whole group when
 * the registered message arrives.
 */
#include "game/level/triggers/Trigger_v2.h"

#include <vector>

#include "engine/core/Log.h"
#include "game/level/triggers/TriggerCommon.h"

GL_REFLECT(Trigger_v2) { Trigger_v2::Register(r); }

void Trigger_v2::Register(eng::TypeBuilder<Trigger_v2>& r) {
  r.Field("_RDR", &Trigger_v2::_RDR);
  r.Op("Active_Trigger", &Trigger_v2::Active_Trigger);
}

void Trigger_v2::Awake() {
  eng::GameObject* marker = nullptr;
  if (_RDR) {
    _RDR->SetEnabled(false);
    marker = &_RDR->gameObject();
  } else {
    // Without the marker no child can hold the sending area: the group would never open.
    eng::Log::Error("Trigger_v2 \"" + transform().Path() + "\": _RDR is not set; all its children stay hidden");
  }
  // Loops over a copy of the list. With `_RDR` unset, `marker` is null and equals no child's
  // address, so each child is hidden.
  const std::vector<eng::Transform*> children = transform().Children();
  for (eng::Transform* child : children) child->gameObject().SetActive(&child->gameObject() == marker);
}

void Trigger_v2::Active_Trigger() { triggers::SetChildrenActive(gameObject(), true); }
