/*
 * An entry is forwarded only when the player tag, a message and a live receiver are all present;
 * the entering object goes along.
 */
#include "game/level/triggers/SendOnTrigger.h"

#include "engine/reflect/Reflect.h"
#include "game/level/triggers/TriggerCommon.h"

GL_REFLECT(SendOnTrigger) {
  r.Field("_Receiver", &SendOnTrigger::_Receiver);
  r.Field("Message", &SendOnTrigger::Message);
}

void SendOnTrigger::OnTriggerEnter2D(eng::Collider2D& other) {
  if (!triggers::IsPlayerEntry(other) || Message.empty() || !_Receiver) return;
  eng::SendMessage(*_Receiver, Message, &other.gameObject());
}
