/*
 * On entry it checks the player tag and that the event list has something in it, then invokes the
 * list.
 */
#include "game/level/triggers/Send2Function.h"

#include "engine/reflect/Reflect.h"
#include "game/level/triggers/TriggerCommon.h"

GL_REFLECT(Send2Function) { r.Field("_Event", &Send2Function::_Event); }

void Send2Function::OnTriggerEnter2D(eng::Collider2D& other) {
  if (!triggers::IsPlayerEntry(other) || _Event.Empty()) return;
  _Event.Invoke();
}
