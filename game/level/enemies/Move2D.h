// A walker along platforms. Facing is the sign of the local x scale: positive walks
// towards -x. With `IsCliffTurn` it turns at edges, at tagged obstacles and at the girl.
#pragma once

#include "engine/core/Component.h"

class Move2D : public eng::Component {
 public:
  float _Speed = 3;          // units per second
  bool IsCliffTurn = false;

  void Update() override;
};
