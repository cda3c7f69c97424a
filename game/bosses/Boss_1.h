// The director of the cat fight: the warning and boss-in banners and the entrance, which
// halts the girl, lets her glare at the cat, reframes the camera, starts the boss music and
// hands her back to the player. The level's triggers call its operations.
//
// Scene fields: "Fight_FieldOfView" and "Fight_ScreenX", the camera's framing for the fight
// (100 degrees and 0.15 unless the level asks for a closer view).
#pragma once

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

class Boss_1 : public eng::Component {
 public:
  float Fight_FieldOfView = 100;
  float Fight_ScreenX = 0.15f;

  void Trigger_Warning();
  void Trigger_BossIn();
  void Intro_Boss();

  eng::Routine Intro_CRT();
};
