/*
 * Throws the girl with `_AddForce` when `Active` is called with her object, then stays disarmed
 * until its own routine has waited `CoolTime`.
 */
#include "game/level/pickups/BounceBlock.h"

#include "engine/reflect/Reflect.h"
#include "game/foundation/Sound_Manager.h"
#include "game/foundation/Tags.h"
#include "game/level/pickups/Props.h"
#include "game/player/PlayerControl.h"

GL_REFLECT(BounceBlock) {
  r.Field("IsActive", &BounceBlock::IsActive);
  r.Field("_AddForce", &BounceBlock::_AddForce);
  r.Field("_Time", &BounceBlock::_Time);
  r.Field("CoolTime", &BounceBlock::CoolTime);
  r.Op("Active", &BounceBlock::Active);
}

void BounceBlock::Active(eng::GameObject* _object) {
  if (!IsActive || !_object || !_object->CompareTag(Tags::Player)) return;
  // Cleared before the throw, so further touches during the cooldown stop at the guard above.
  IsActive = false;
  if (Sound_Manager* sound = Sound_Manager::In()) sound->Play("Jump");
  props::PlayState(gameObject(), "Bounce");
  if (PlayerControl* ctrl = props::PlayerOf(_object)) ctrl->Add_Force(_AddForce, _Time);
  // Started on every firing: this routine is what sets `IsActive` again.
  StartRoutine(CoolTime_CRT(), "CoolTime_CRT");
}

eng::Routine BounceBlock::CoolTime_CRT() {
  co_await eng::Wait(CoolTime);
  IsActive = true;
}
