/*
 * Folds the canvas groups on an object and its ancestors into one state: alphas multiply, and a
 * single switch that is off turns the result off. The fold starts fully open, so a chain without
 * groups changes nothing.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"

namespace eng {

void CanvasGroup::SetAlpha(float alpha) { alpha_ = std::clamp(alpha, 0.0f, 1.0f); }

namespace ui {

void GroupState::Apply(const GameObject& obj) {
  for (const CanvasGroup* g : obj.GetComponents<CanvasGroup>()) {
    // A disabled group has no influence, whatever its values.
    if (!g->Enabled()) continue;
    // Two groups at 0.5 give 0.25.
    alpha *= std::clamp(g->Alpha(), 0.0f, 1.0f);
    interactable = interactable && g->Interactable();
    blocksRaycasts = blocksRaycasts && g->BlocksRaycasts();
  }
}

GroupState GroupsAbove(const GameObject& obj, bool includeSelf) {
  GroupState s;
  if (includeSelf) s.Apply(obj);
  // Climbs to the root without stopping at a nested canvas, so groups above one still count.
  for (const Transform* t = obj.transform().Parent(); t; t = t->Parent()) s.Apply(t->gameObject());
  return s;
}

}  // namespace ui

GL_REFLECT(CanvasGroup) {
  r.Property("Alpha", &CanvasGroup::SetAlpha);
  r.Property("Interactable", &CanvasGroup::SetInteractable);
  r.Property("BlocksRaycasts", &CanvasGroup::SetBlocksRaycasts);
  r.Op("SetAlpha", &CanvasGroup::SetAlpha);
  r.Op("SetInteractable", &CanvasGroup::SetInteractable);
  r.Op("SetBlocksRaycasts", &CanvasGroup::SetBlocksRaycasts);
}

}  // namespace eng
