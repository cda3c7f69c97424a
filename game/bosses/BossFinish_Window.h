// On the finish scene's animated object: its clips' events land here and go on to the
// scene's controller.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class BossFinish_Manager;

class BossFinish_Window : public eng::Component {
 public:
  eng::Handle<BossFinish_Manager> _BossFinish;

  void Ready_Kick();
  void Sound_Light();
  void End_Opening();
};
