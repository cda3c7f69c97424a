// Rain that slides sideways by a fixed step per frame.
#pragma once

#include "engine/core/Component.h"

class Rain : public eng::Component {
 public:
  void Update() override;
};
