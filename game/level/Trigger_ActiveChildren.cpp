/*
 * Hides its marker at creation and switches the children on when the girl enters; it does not hide
 * them beforehand, so they wait in whatever state they were placed.
 */
#include "game/level/Trigger_ActiveChildren.h"

#include "engine/reflect/Reflect.h"
#include "game/level/TriggerCommon.h"

GL_REFLECT(Trigger_ActiveChildren) {}

void Trigger_ActiveChildren::Awake() { triggers::HideMarker(gameObject()); }

void Trigger_ActiveChildren::OnTriggerEnter2D(eng::Collider2D& other) {
  if (triggers::IsPlayerEntry(other)) triggers::SetChildrenActive(gameObject(), true);
}
