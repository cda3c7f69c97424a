// The title scene: credit, a short loading pause, then the title waiting for a tap. The first
// tap of a new game leads to the opening; every later one to the main menu.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

class Intro_Manager : public eng::Component {
 public:
  std::string STATE = "Credit";  // "Credit", "Title", "Title_Click"
  eng::Handle<eng::GameObject> Credit;      // with an Image
  eng::Handle<eng::GameObject> Loading;
  eng::Handle<eng::GameObject> Main_Title;  // with a CanvasGroup; its tap calls Click_Main

  void Start() override;
  void Click_Main();

 private:
  eng::Routine Title_CRT();
  eng::Routine ToMain_CRT();
  eng::Routine ToOpening_CRT();
};
