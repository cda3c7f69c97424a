// Alpha and input switches for a whole subtree of the UI: everything below (this object
// included) is drawn with the product of the alphas of the enabled groups above it, takes
// presses only while every one of them is interactable, and is seen by the pointer only
// while every one of them blocks raycasts. A group at alpha 0 still catches the pointer.
#pragma once

#include "engine/core/Component.h"

namespace eng {

class GameObject;

class CanvasGroup : public Component {
 public:
  // 0..1; values outside are clamped.
  float Alpha() const { return alpha_; }
  void SetAlpha(float alpha);
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool on) { interactable_ = on; }
  bool BlocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool on) { blocksRaycasts_ = on; }

  // Scene data sets "Alpha", "Interactable" and "BlocksRaycasts" through the setters above.

 private:
  float alpha_ = 1;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
};

namespace ui {

// What the canvas groups on a chain of objects allow.
struct GroupState {
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  // Folds in the enabled groups on `obj` itself.
  void Apply(const GameObject& obj);
};

// The groups of `obj`'s ancestors (and of `obj` itself when includeSelf).
GroupState GroupsAbove(const GameObject& obj, bool includeSelf);

}  // namespace ui
}  // namespace eng
