#include "game/level/enemies/EnemyControl.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"

GL_REFLECT(EnemyControl) {
  r.Field("Speed", &EnemyControl::Speed);
  r.Field("Speed_Max", &EnemyControl::Speed_Max);
  r.Field("JumpForce", &EnemyControl::JumpForce);
  r.Field("_Ani", &EnemyControl::_Ani);
  r.Field("_Rig", &EnemyControl::_Rig);
  r.Op("Jump", &EnemyControl::Jump);
}

void EnemyControl::Awake() {
  if (!_Ani) _Ani = gameObject().GetComponent<eng::Animator>();
  if (!_Rig) _Rig = gameObject().GetComponent<eng::Rigidbody2D>();
}

void EnemyControl::Update() {
  if (!_Rig) return;
  const float vx = _Rig->Velocity().x;
  if (Speed.x * vx < Speed_Max.x) _Rig->AddForce({Speed_Max.x * Speed.x, 0});
}

void EnemyControl::Jump() {
  if (_Ani) _Ani->Play("Jump");
  if (_Rig) _Rig->AddForce(JumpForce);
}
