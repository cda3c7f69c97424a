/*
 * Boosts the girl's speed when `Active` is called with her object, then disarms; a reusable one
 * hands over to a timed routine that arms it again.
 */
#include "game/level/pickups/Banana.h"

#include "engine/reflect/Reflect.h"
#include "game/foundation/Tags.h"
#include "game/level/pickups/Props.h"
#include "game/player/PlayerControl.h"

GL_REFLECT(Banana) {
  r.Field("IsActive", &Banana::IsActive);
  r.Field("IsOnce", &Banana::IsOnce);
  r.Field("CoolTime", &Banana::CoolTime);
  r.Op("Active", &Banana::Active);
}

void Banana::Active(eng::GameObject* _object) {
  if (!IsActive || !_object || !_object->CompareTag(Tags::Player)) return;
  IsActive = false;
  props::PlayState(gameObject(), "Active");
  if (PlayerControl* ctrl = props::PlayerOf(_object)) ctrl->Forced_Speed();
  // With `IsOnce` set no routine starts, so `IsActive` stays false after the first touch.
  if (!IsOnce) StartRoutine(CoolTime_CRT(), "CoolTime_CRT");
}

eng::Routine Banana::CoolTime_CRT() {
  co_await eng::Wait(CoolTime);
  IsActive = true;
}
