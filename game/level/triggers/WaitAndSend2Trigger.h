// Trigger area: each entry of the girl sends `_Message` to `_Receiver` after `_Wait`
// seconds; entries during a wait send once more each.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

class WaitAndSend2Trigger : public eng::Component {
 public:
  eng::Handle<eng::GameObject> _Receiver;
  std::string _Message;  // empty: the trigger does nothing
  float _Wait = 0;       // seconds

  void OnTriggerEnter2D(eng::Collider2D& other) override;
  eng::Routine Wait_CRT(eng::Handle<eng::GameObject> _entered);
};
