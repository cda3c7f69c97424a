/*
 * The message goes to the play manager's object by name, with the entering collider's object as
 * argument; without a manager nothing is sent.
 */
#include "game/level/triggers/Send2PlayManager.h"

#include "engine/reflect/Reflect.h"
#include "game/level/triggers/TriggerCommon.h"
#include "game/play/Play_Manager.h"

GL_REFLECT(Send2PlayManager) { r.Field("_Message", &Send2PlayManager::_Message); }

void Send2PlayManager::OnTriggerEnter2D(eng::Collider2D& other) {
  if (!triggers::IsPlayerEntry(other) || _Message.empty()) return;
  if (Play_Manager* pm = Play_Manager::In()) eng::SendMessage(pm->gameObject(), _Message, &other.gameObject());
}
