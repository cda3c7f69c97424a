// Switches off its object's drawing on the first frame; colliders and children stay.
#pragma once

#include "engine/core/Component.h"

class HideRenderer : public eng::Component {
 public:
  void Start() override;
};
