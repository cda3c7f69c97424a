// Sweeps the shine band of its sprite's material across it, once a second, for ever.
#pragma once

#include "engine/core/Component.h"

class SpriteShine : public eng::Component {
 public:
  void Start() override;
};
