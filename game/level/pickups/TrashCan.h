// A can the girl lands on for a super jump; only fires while she is coming down.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/routine/Routine.h"

class TrashCan : public eng::Component {
 public:
  bool IsActive = true;  // armed
  float CoolTime = 1;    // seconds before re-arming

  void Active(eng::GameObject* _object);
  eng::Routine CoolTime_CRT();
};
