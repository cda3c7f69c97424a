// On the landing puff's template: the puff, detached from the girl, slides along under her.
#pragma once

#include "engine/core/Component.h"

class Effect_Landing : public eng::Component {
 public:
  void Update() override;
};
