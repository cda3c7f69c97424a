/*
 * Awake hides this area's own marker; a player entry switches off the target's direct children,
 * while the target object itself stays active.
 */
#include "game/level/triggers/Trigger_HideTargetChildren.h"

#include "engine/reflect/Reflect.h"
#include "game/level/triggers/TriggerCommon.h"

GL_REFLECT(Trigger_HideTargetChildren) { r.Field("_Target", &Trigger_HideTargetChildren::_Target); }

void Trigger_HideTargetChildren::Awake() { triggers::HideMarker(gameObject()); }

void Trigger_HideTargetChildren::OnTriggerEnter2D(eng::Collider2D& other) {
  if (triggers::IsPlayerEntry(other) && _Target) triggers::SetChildrenActive(*_Target, false);
}
