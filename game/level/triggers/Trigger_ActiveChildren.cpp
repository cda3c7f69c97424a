/*
 * Awake hides only the area's own sprite and leaves the children as they were set; each player
 * entry switches them on.
 */
#include "game/level/triggers/Trigger_ActiveChildren.h"

#include "engine/reflect/Reflect.h"
#include "game/level/triggers/TriggerCommon.h"

GL_REFLECT(Trigger_ActiveChildren) {}

void Trigger_ActiveChildren::Awake() { triggers::HideMarker(gameObject()); }

void Trigger_ActiveChildren::OnTriggerEnter2D(eng::Collider2D& other) {
  if (triggers::IsPlayerEntry(other)) triggers::SetChildrenActive(gameObject(), true);
}
