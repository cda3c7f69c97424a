/*
 * Sets the layer's local height to the player's world height times `xY`, keeping x and z: at
 * height 4 with `xY` 0.5 it sits at 2.
 */
#include "game/level/scenery/BG_Behind.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"
#include "game/play/Play_Manager.h"
#include "game/player/Player.h"

GL_REFLECT(BG_Behind) { r.Field("xY", &BG_Behind::xY); }

void BG_Behind::Update() {
  Play_Manager* director = Play_Manager::In();
  if (!director || !director->_Player) return;
  const float playerY = director->_Player->transform().Position().y;
  const eng::Vec3 local = transform().LocalPosition();
  transform().SetLocalPosition({local.x, playerY * xY, local.z});
}
