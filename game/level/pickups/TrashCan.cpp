/*
 * Gives the girl a super jump when `Active` is called while she is moving down, then stays
 * disarmed until its routine has waited `CoolTime`.
 */
#include "game/level/pickups/TrashCan.h"

#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/Reflect.h"
#include "game/foundation/Tags.h"
#include "game/level/pickups/Props.h"
#include "game/player/PlayerControl.h"

GL_REFLECT(TrashCan) {
  r.Field("IsActive", &TrashCan::IsActive);
  r.Field("CoolTime", &TrashCan::CoolTime);
  r.Op("Active", &TrashCan::Active);
}

void TrashCan::Active(eng::GameObject* _object) {
  if (!IsActive || !_object || !_object->CompareTag(Tags::Player)) return;
  // Only a landing from above bounces; brushing past while rising or standing keeps it armed.
  auto* body = _object->GetComponent<eng::Rigidbody2D>();
  // A vertical speed of -3 fires it, while 0 or -0.01 returns here before anything is spent. An
  // object without a body is turned away too.
  if (!body || body->Velocity().y >= -0.01f) return;
  IsActive = false;
  props::PlayState(gameObject(), "Active");
  if (PlayerControl* ctrl = props::PlayerOf(_object)) ctrl->SuperJump();
  StartRoutine(CoolTime_CRT(), "CoolTime_CRT");
}

eng::Routine TrashCan::CoolTime_CRT() {
  co_await eng::Wait(CoolTime);
  IsActive = true;
}
