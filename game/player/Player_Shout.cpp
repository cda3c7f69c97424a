#include "game/player/Player_Shout.h"

#include "engine/physics/Collider2D.h"
#include "engine/reflect/Reflect.h"
#include "game/play/Play_Manager.h"

void Player_Shout::OnTriggerEnter2D(eng::Collider2D& other) {
  // The director decides by tag; the shout itself hears everything.
  if (Play_Manager* director = Play_Manager::In()) director->Shout_Hit(&other.gameObject());
}

GL_REFLECT(Player_Shout) {}
