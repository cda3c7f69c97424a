/*
 * While the target is below MinHeight, sets this object's y to MinHeight, keeping x and z: target
 * 1.5 and limit 2 give 2.
 */
#include "game/play/CameraLimit.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"

GL_REFLECT(CameraLimit) {
  r.Field("_Target", &CameraLimit::_Target);
  r.Field("MinHeight", &CameraLimit::MinHeight);
}

void CameraLimit::Update() {
  eng::GameObject* target = _Target.Get();
  if (!target) return;
  if (MinHeight > target->transform().Position().y) {
    const eng::Vec3 p = transform().Position();
    transform().SetPosition({p.x, MinHeight, p.z});
  }
}
