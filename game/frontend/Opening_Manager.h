// The illustrated prologue: pages played by the window's animator, paged by buttons, ended by
// its last page or by the skip button.
#pragma once

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Button.h"

class Opening_Manager : public eng::Component {
 public:
  std::string STATE = "Idle";  // "Opening" while it plays, "Loading" once it ends
  eng::Handle<eng::GameObject> Opening_Window;
  eng::Handle<eng::Animator> Opening_Ani;
  eng::Handle<eng::Button> Skip_Btn;  // its object carries the Image that covers the screen at the end

  void Start() override;
  void Click_GoAni(const std::string& _play);
  void Click_Skip();
  void End_Opening();

 private:
  void Begin_End();
  eng::Routine Opening_CRT();
  eng::Routine End_CRT();
  bool ending_ = false;  // the end is reported by the skip and by the last page: leave once
};

// The animator's object: its last page's clip event "End_Opening" lands here.
class Opening_Window : public eng::Component {
 public:
  eng::Handle<Opening_Manager> _Opening;
  void End_Opening();
};
