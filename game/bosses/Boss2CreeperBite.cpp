#include "game/bosses/Boss2CreeperBite.h"

#include "engine/reflect/Reflect.h"
#include "game/level/triggers/TriggerCommon.h"

GL_REFLECT(Boss2CreeperBite) { r.Field("_Receiver", &Boss2CreeperBite::_Receiver); }

void Boss2CreeperBite::OnTriggerEnter2D(eng::Collider2D& other) {
  if (!triggers::IsPlayerEntry(other) || !_Receiver) return;
  // The tip creeps towards +x: an entry behind the bite's middle is her coming from behind.
  if (other.gameObject().transform().Position().x < transform().Position().x) return;
  eng::SendMessage(*_Receiver, "Attack", &other.gameObject());
}
