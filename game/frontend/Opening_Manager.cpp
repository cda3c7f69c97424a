/*
 * Plays the prologue and then leaves for the main menu. There are two ways out: the last page's
 * clip event, which Opening_Window passes on from the animator's object, and a yes to the skip
 * question. Both meet in Begin_End, which lets the first one start End_CRT and ignores the rest.
 */
#include "game/frontend/Opening_Manager.h"

#include "engine/reflect/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"
#include "game/foundation/Game_Manager.h"
#include "game/foundation/Message_Manager.h"
#include "game/foundation/Sound_Manager.h"

GL_REFLECT(Opening_Manager) {
  r.Field("STATE", &Opening_Manager::STATE);
  r.Field("Opening_Window", &Opening_Manager::Opening_Window);
  r.Field("Opening_Ani", &Opening_Manager::Opening_Ani);
  r.Field("Skip_Btn", &Opening_Manager::Skip_Btn);
  r.Op("Click_GoAni", &Opening_Manager::Click_GoAni);
  r.Op("Click_Skip", &Opening_Manager::Click_Skip);
  r.Op("End_Opening", &Opening_Manager::End_Opening);
}

GL_REFLECT(Opening_Window) {
  r.Field("_Opening", &Opening_Window::_Opening);
  r.Op("End_Opening", &Opening_Window::End_Opening);
}

void Opening_Window::End_Opening() {
  if (_Opening) _Opening->End_Opening();
}

void Opening_Manager::Start() { StartRoutine(Opening_CRT(), "Opening_CRT"); }

eng::Routine Opening_Manager::Opening_CRT() {
  STATE = "Opening";
  if (Sound_Manager* sound = Sound_Manager::In()) sound->BGM("Prologue", 0);
  if (Opening_Window) Opening_Window->SetActive(true);
  co_await eng::Wait(1);
  if (Skip_Btn) Skip_Btn->gameObject().SetActive(true);
}

void Opening_Manager::Click_GoAni(const std::string& _play) {
  if (Opening_Ani) Opening_Ani->Play(_play);
}

void Opening_Manager::Click_Skip() {
  if (ending_) return;
  // The answer may come after this component is gone, so the popup holds a handle that is tested
  // first, not a bare pointer.
  eng::Handle<Opening_Manager> self(this);
  if (auto* popups = Brindle::Message_Manager::In())
    popups->Create_Message("SKIP?", [self] {
      if (self) self->Begin_End();
    });
}

void Opening_Manager::End_Opening() { Begin_End(); }

void Opening_Manager::Begin_End() {
  // The last page can end while the skip question is still open; a yes after that stops here
  // instead of starting a second fade and scene load.
  if (ending_) return;
  ending_ = true;
  STATE = "Loading";
  StartRoutine(End_CRT(), "End_CRT");
}

eng::Routine Opening_Manager::End_CRT() {
  if (Sound_Manager* sound = Sound_Manager::In()) sound->Fade_BGM(0, 1);
  if (Skip_Btn) {
    // Switches off the button but not its object, whose image still has to fade in over the
    // screen.
    Skip_Btn->SetEnabled(false);
    if (eng::Image* image = Skip_Btn->gameObject().GetComponent<eng::Image>()) eng::Tweens::Fade(*image, 1, 1);
  }
  // Gives the one-second music and image fades time to finish before the scene changes.
  co_await eng::Wait(1);
  if (Game_Manager* gm = Game_Manager::In()) gm->Load_Scene("Main");
}
