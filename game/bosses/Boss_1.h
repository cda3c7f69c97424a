// The director of the cat fight: the warning and boss-in banners and the entrance, which
// halts the girl, lets her glare at the cat, reframes the camera, starts the boss music and
// hands her back to the player. The level's triggers call its operations.
#pragma once

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

class Boss_1 : public eng::Component {
 public:
  void Trigger_Warning();
  void Trigger_BossIn();
  void Intro_Boss();

  eng::Routine Intro_CRT();
};
