/*
 * Awake hides the marker and switches the direct children off, so they stay inactive until a
 * player entry switches them on; leaving does not hide them again.
 */
#include "game/level/triggers/Trigger_HideAfterActiveChildren.h"

#include "engine/reflect/Reflect.h"
#include "game/level/triggers/TriggerCommon.h"

GL_REFLECT(Trigger_HideAfterActiveChildren) {}

void Trigger_HideAfterActiveChildren::Awake() {
  triggers::HideMarker(gameObject());
  triggers::SetChildrenActive(gameObject(), false);
}

void Trigger_HideAfterActiveChildren::OnTriggerEnter2D(eng::Collider2D& other) {
  if (triggers::IsPlayerEntry(other)) triggers::SetChildrenActive(gameObject(), true);
}
