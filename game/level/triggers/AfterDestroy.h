// Removes its object (with its children) `Delay` seconds after the object first runs.
#pragma once

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

class AfterDestroy : public eng::Component {
 public:
  float Delay = 15;  // seconds

  void Start() override;
  eng::Routine Destroy_CRT();
};
