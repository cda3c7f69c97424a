#include "game/level/triggers/WaitAndSend2Trigger.h"

#include "engine/reflect/Reflect.h"
#include "game/level/triggers/TriggerCommon.h"

GL_REFLECT(WaitAndSend2Trigger) {
  r.Field("_Receiver", &WaitAndSend2Trigger::_Receiver);
  r.Field("_Message", &WaitAndSend2Trigger::_Message);
  r.Field("_Wait", &WaitAndSend2Trigger::_Wait);
}

void WaitAndSend2Trigger::OnTriggerEnter2D(eng::Collider2D& other) {
  if (!triggers::IsPlayerEntry(other) || _Message.empty()) return;
  // One routine per entry: each sends once, after its own wait.
  StartRoutine(Wait_CRT(eng::Handle<eng::GameObject>(&other.gameObject())), "Wait_CRT");
}

eng::Routine WaitAndSend2Trigger::Wait_CRT(eng::Handle<eng::GameObject> _entered) {
  co_await eng::Wait(_Wait);
  if (!_Receiver) co_return;
  // The entering body may be gone by now; the message still goes, without it.
  eng::SendMessage(*_Receiver, _Message, _entered.Get());
}
