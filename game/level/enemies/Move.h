// Glides by a fixed offset per frame along its own x axis, only while the level is being
// played (enemies and clouds).
#pragma once

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

class Move : public eng::Component {
 public:
  bool IsActive = true;
  float X_Speed = 0;  // units per frame; frame time does not enter

  void Start() override;
  eng::Routine Move_CRT();
};
