#include "game/level/triggers/TriggerCommon.h"

#include <vector>

#include "engine/render/SpriteRenderer.h"

namespace triggers {

void HideMarker(eng::GameObject& obj) {
  if (auto* sprite = obj.GetComponent<eng::SpriteRenderer>()) sprite->SetEnabled(false);
}

void SetChildrenActive(eng::GameObject& parent, bool on) {
  // A child's own start-up may change the tree; walk a copy.
  const std::vector<eng::Transform*> children = parent.transform().Children();
  for (eng::Transform* child : children) child->gameObject().SetActive(on);
}

}  // namespace triggers
