// The girl's own contact handling: she picks up coins; every other contact is decided by
// the level object she touched (they recognise her by the tag "Player").
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/player/PlayerControl.h"

namespace eng {
class Collider2D;
}

class Player : public eng::Component {
 public:
  eng::Handle<PlayerControl> _Ctrl;  // configured on the object, never looked up

  // A trigger tagged "Item" is a coin's pickup collider; its parent carries the Coin. Only
  // her body takes it: a coin inside her shout but clear of her body stays.
  void OnTriggerEnter2D(eng::Collider2D& other) override;
  // Whether `other` touches her own body box (not merely one of her child areas).
  bool BodyReaches(const eng::Collider2D& other) const;
};
