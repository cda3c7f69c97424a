/*
 * Copies the player's x into its own position each frame and keeps y and z; without a director or
 * player it stays put.
 */
#include "game/player/Effect_Landing.h"

#include "engine/reflect/Reflect.h"
#include "game/play/Play_Manager.h"
#include "game/player/Player.h"

void Effect_Landing::Update() {
  Play_Manager* director = Play_Manager::In();
  if (!director || !director->_Player) return;
  eng::Vec3 p = transform().Position();
  p.x = director->_Player->transform().Position().x;
  transform().SetPosition(p);
}

GL_REFLECT(Effect_Landing) {}
