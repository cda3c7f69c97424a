// The companion: runs at a constant speed and jumps, takes a knock or puffs only when the
// level's wiring tells it to. Knows nothing of the girl or the director.
#pragma once

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/routine/Routine.h"

class Follower : public eng::Component {
 public:
  std::string STATE = "Idle";  // "Idle", "Jump", "Jump_2", "Fall" or "Walk"
  float Move_X = 0;            // run direction and multiplier; 0 stands still
  float moveSpeed = 5;
  float jumpForce = 700;
  int Jump_Stack = 0;          // jumps since the last landing
  eng::Prefab Jumpash_Prefab;
  eng::Handle<eng::GameObject> Jumpbush_Pos;
  eng::Handle<eng::Animator> _Anime;   // taken from this object at creation
  eng::Handle<eng::Rigidbody2D> _Rigid;

  // Jump from the ground, or one air jump strengthened by `_pow`.
  void Jump(float _pow);
  void Hit_Damage();

  eng::Routine Player_CRT();
  eng::Routine Jumpbush_CRT();

  void Awake() override;
  void Start() override;

 private:
  eng::Routine Damage_CRT();
};
