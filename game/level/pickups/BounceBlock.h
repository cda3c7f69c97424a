// A block that throws the girl: her velocity along the push is cancelled, the push added,
// and running held off for `_Time` seconds. Re-arms after `CoolTime`.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/routine/Routine.h"

class BounceBlock : public eng::Component {
 public:
  bool IsActive = true;                  // armed
  eng::Vec2 _AddForce{-1000, 0};         // force for one physics step
  float _Time = 0.5f;                    // seconds of forced push
  float CoolTime = 1;                    // seconds before re-arming

  void Active(eng::GameObject* _object);
  eng::Routine CoolTime_CRT();
};
