// Trigger area: the girl's entry shows all its direct children.
#pragma once

#include "engine/core/Component.h"

class Trigger_ActiveChildren : public eng::Component {
 public:
  void Awake() override;
  void OnTriggerEnter2D(eng::Collider2D& other) override;
};
