// Trigger area: the girl's entry sends `Message` (with her object) to `_Receiver`. An
// enemy's sensing area carries one naming the enemy, so the shout reaches it through here.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

class SendOnTrigger : public eng::Component {
 public:
  eng::Handle<eng::GameObject> _Receiver;
  std::string Message;  // empty: the trigger does nothing

  void OnTriggerEnter2D(eng::Collider2D& other) override;
};
