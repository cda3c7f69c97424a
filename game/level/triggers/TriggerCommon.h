// What the level's trigger areas share.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "game/foundation/Tags.h"

namespace triggers {

// Only the girl's own colliders set off a trigger.
inline bool IsPlayerEntry(const eng::Collider2D& other) {
  return other.gameObject().CompareTag(Tags::Player);
}
// Designers see the area's marker sprite in the editor; players do not.
void HideMarker(eng::GameObject& obj);
// Shows or hides every direct child of `parent`.
void SetChildrenActive(eng::GameObject& parent, bool on);

}  // namespace triggers
