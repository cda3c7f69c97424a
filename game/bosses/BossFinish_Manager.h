// The cut-scene after a boss level: the girl waits for a tap to kick, then for a tap to go
// back to the menu. The animation's events (through BossFinish_Window) mark the kick prompt
// and the end; the skip button asks first.
//
// Scene fields: "STATE", "_Ani", "Skip_Btn".
#pragma once

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Button.h"

class BossFinish_Manager : public eng::Component {
 public:
  // "Idle", "Kick_Ready", "Kick", "Get", "Loading": a record of the scene's progress.
  std::string STATE = "Idle";
  eng::Handle<eng::Animator> _Ani;
  eng::Handle<eng::Button> Skip_Btn;  // its Image covers the screen as the scene ends

  void Start() override;

  void Click();
  void Click_Skip();
  void End_Opening();

  eng::Routine Start_CRT();
  eng::Routine End_CRT();

 private:
  void Begin_End();
  bool ending_ = false;  // skip and the animation's end may both arrive: leave once
};
