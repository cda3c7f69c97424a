// An enemy pushed along by physics up to a speed limit; can jump when wired to.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody2D.h"

class EnemyControl : public eng::Component {
 public:
  eng::Vec2 Speed{0, 0};      // x: run direction and multiplier
  eng::Vec2 Speed_Max{0, 0};  // x: speed limit (units/s) and force factor
  eng::Vec2 JumpForce{0, 0};  // force of one physics step
  eng::Handle<eng::Animator> _Ani;    // this object's when not configured
  eng::Handle<eng::Rigidbody2D> _Rig;  // this object's when not configured

  void Awake() override;
  // Once per frame (not per physics step), while enabled.
  void Update() override;
  void Jump();
};
