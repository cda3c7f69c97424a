// One life icon of the HUD's life row: a looping idle animation while the life is held,
// a short "off" animation and then hidden once it is lost.
//
// Scene fields: "_HP", "Time".
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Image.h"

class HP_Manager;

class HP : public eng::Component {
 public:
  eng::Handle<HP_Manager> _HP;  // the row whose frame lists this icon shows
  float Time = 0.15f;           // base frame time, seconds
  eng::Handle<eng::Image> _Img;  // taken from the icon's own object at creation

  void Awake() override;
  // Shows the icon growing from nothing over 0.5 s and starts the idle animation.
  void On_HP();
  void Off_HP();
  eng::Routine Life_CRT();
  eng::Routine Off_CRT();
};
