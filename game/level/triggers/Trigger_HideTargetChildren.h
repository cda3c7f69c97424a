// Trigger area: the girl's entry hides the direct children of `_Target` (vanishing
// platforms and the like).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

class Trigger_HideTargetChildren : public eng::Component {
 public:
  eng::Handle<eng::GameObject> _Target;  // empty: the trigger does nothing

  void Awake() override;
  void OnTriggerEnter2D(eng::Collider2D& other) override;
};
