// Trigger area whose children wait hidden (whatever the designer left shown) until the
// girl enters.
#pragma once

#include "engine/core/Component.h"

class Trigger_HideAfterActiveChildren : public eng::Component {
 public:
  void Awake() override;
  void OnTriggerEnter2D(eng::Collider2D& other) override;
};
