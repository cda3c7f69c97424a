#include "game/player/Player.h"

#include "engine/physics/Collider2D.h"
#include "engine/reflect/Reflect.h"
#include "game/foundation/Tags.h"
#include "game/level/pickups/Coin.h"

void Player::OnTriggerEnter2D(eng::Collider2D& other) {
  if (!other.gameObject().CompareTag(Tags::Item)) return;
  eng::Transform* parent = other.gameObject().transform().Parent();
  if (!parent) return;
  if (Coin* coin = parent->gameObject().GetComponent<Coin>()) coin->Remove();
}

GL_REFLECT(Player) { r.Field("_Ctrl", &Player::_Ctrl); }
