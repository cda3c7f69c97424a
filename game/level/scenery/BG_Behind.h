// A background layer that follows the girl's height, scaled by `xY` (parallax in y).
#pragma once

#include "engine/core/Component.h"

class BG_Behind : public eng::Component {
 public:
  float xY = 1;

  void Update() override;
};
