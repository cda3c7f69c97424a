// Holds its object at a fixed world height whatever its parent does.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/routine/Routine.h"

class BG_FollowX : public eng::Component {
 public:
  eng::Vec3 Init_Pos{};  // only y is used

  void Start() override;
  eng::Routine Follow_CRT();
};
