// The creeping tentacle's bite: it hurts the girl it catches up with, through the enemy rules
// (the receiver's Enemy.Attack), but not the girl who catches up with it from behind, as she
// does when a fall put her back behind it; she runs through it and out ahead.
//
// Scene fields: "_Receiver" (the object whose Enemy takes the attack).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

class Boss2CreeperBite : public eng::Component {
 public:
  eng::Handle<eng::GameObject> _Receiver;

  void OnTriggerEnter2D(eng::Collider2D& other) override;
};
