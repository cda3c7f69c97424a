// Speed boost: the girl's speed cap jumps for a while. Spent after firing; re-armed after
// `CoolTime` only when not `IsOnce`.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/routine/Routine.h"

class Banana : public eng::Component {
 public:
  bool IsActive = true;  // armed
  bool IsOnce = true;    // fires once per level
  float CoolTime = 1;    // seconds before re-arming

  // `_object`: whatever touched the trigger; only the girl sets it off.
  void Active(eng::GameObject* _object);
  eng::Routine CoolTime_CRT();
};
