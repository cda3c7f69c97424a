/*
 * Moves the finish scene on by taps, with the animator's current state name, not STATE, choosing
 * what a tap does: "Ready" kicks and "Get" leaves for the menu through Loading_Manager. Skipping
 * and the animation's end event meet in Begin_End instead, which fades out and loads the menu
 * through Game_Manager.
 */
#include "game/bosses/BossFinish_Manager.h"

#include "engine/reflect/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"
#include "game/foundation/Game_Manager.h"
#include "game/foundation/Loading_Manager.h"
#include "game/foundation/Message_Manager.h"
#include "game/foundation/Sound_Manager.h"

GL_REFLECT(BossFinish_Manager) {
  r.Field("STATE", &BossFinish_Manager::STATE);
  r.Field("_Ani", &BossFinish_Manager::_Ani);
  r.Field("Skip_Btn", &BossFinish_Manager::Skip_Btn);
  r.Op("Click", &BossFinish_Manager::Click);
  r.Op("Click_Skip", &BossFinish_Manager::Click_Skip);
  r.Op("End_Opening", &BossFinish_Manager::End_Opening);
}

void BossFinish_Manager::Start() { StartRoutine(Start_CRT(), "Start_CRT"); }

eng::Routine BossFinish_Manager::Start_CRT() {
  STATE = "Idle";
  if (Sound_Manager* s = Sound_Manager::In()) s->BGM("BossFinish", 0);
  co_await eng::Wait(1);
}

void BossFinish_Manager::Click() {
  if (!_Ani) return;
  if (_Ani->CurrentStateName() == "Ready") {
    if (Sound_Manager* s = Sound_Manager::In()) {
      s->Play("Kick_Wind");
      s->Play("Girl/Girl_Yaho");
    }
    STATE = "Kick";
    _Ani->Play("Kick");
  }
  // Read again: the kick asked for above shows only after the animator's next update, so
  // this tap cannot also end the scene.
  if (_Ani->CurrentStateName() == "Get" && _Ani->Enabled()) {
    // Later taps then fail the Enabled test above, so this path asks for the menu once.
    _Ani->SetEnabled(false);
    STATE = "Get";
    if (Sound_Manager* s = Sound_Manager::In()) {
      s->BGM_Stop();
      s->Stop();
    }
    if (auto* curtain = Brindle::Loading_Manager::In()) curtain->Load_Scene("Main");
  }
}

void BossFinish_Manager::Click_Skip() {
  // The popup may be answered after this object is gone, so the callback keeps a handle and tests
  // it before use.
  eng::Handle<BossFinish_Manager> self(this);
  if (auto* popups = Brindle::Message_Manager::In())
    popups->Create_Message("SKIP?", [self] {
      if (self) self->Begin_End();
    });
}

void BossFinish_Manager::End_Opening() { Begin_End(); }

void BossFinish_Manager::Begin_End() {
  // Once the final tap has sent the scene to the menu, a late end event must not load it again.
  if (ending_ || STATE == "Get") return;
  // Set before the routine starts, so a second request during the fade returns at the test above.
  ending_ = true;
  STATE = "Loading";
  StartRoutine(End_CRT(), "End_CRT");
}

eng::Routine BossFinish_Manager::End_CRT() {
  if (Sound_Manager* s = Sound_Manager::In()) s->Fade_BGM(0, 1);
  if (Skip_Btn) {
    Skip_Btn->SetEnabled(false);
    if (eng::Image* image = Skip_Btn->gameObject().GetComponent<eng::Image>()) eng::Tweens::Fade(*image, 1, 1);
  }
  // Gives the music and the image time to fade before the scene changes.
  co_await eng::Wait(1);
  if (Game_Manager* gm = Game_Manager::In()) gm->Load_Scene("Main");
}
