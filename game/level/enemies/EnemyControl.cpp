#include "game/level/enemies/EnemyControl.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"
#include "game/level/enemies/Enemy.h"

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
  // A slime that has struck or been hit is on its way out: a hop would cut its last clip,
  // whose end removes it.
  if (const Enemy* e = gameObject().GetComponent<Enemy>(); e && !e->IsActive) return;
  if (_Ani) _Ani->Play("Jump");
  if (_Rig) _Rig->AddForce(JumpForce);
}
