/*
 * Forwards the two banner triggers to the level's HUD and runs the entrance as one timed routine.
 * The banners pass on the stage name held by Remember, or an empty one if there is no Remember.
 * The entrance stops play, waits out the banner, has the girl act, then sets the fight's camera
 * and music before play resumes, 9.5 seconds after the stop.
 */
#include "game/bosses/Boss_1.h"

#include "engine/anim/Animator.h"
#include "engine/reflect/Reflect.h"
#include "game/foundation/Remember.h"
#include "game/foundation/RunKeys.h"
#include "game/foundation/Sound_Manager.h"
#include "game/play/PlayUI_Manager.h"
#include "game/play/Play_Manager.h"
#include "game/player/Player.h"
#include "game/player/PlayerControl.h"

GL_REFLECT(Boss_1) {
  r.Field("Fight_FieldOfView", &Boss_1::Fight_FieldOfView);
  r.Field("Fight_ScreenX", &Boss_1::Fight_ScreenX);
  r.Op("Trigger_Warning", &Boss_1::Trigger_Warning);
  r.Op("Trigger_BossIn", &Boss_1::Trigger_BossIn);
  r.Op("Intro_Boss", &Boss_1::Intro_Boss);
}

namespace {
std::string Stage() {
  Remember* mem = Remember::In();
  return mem ? mem->Get(RunKeys::NowStage) : std::string();
}

// The level's own HUD, as the director knows it.
PlayUI_Manager* Hud() {
  Play_Manager* director = Play_Manager::In();
  return director ? director->UI() : nullptr;
}

}  // namespace

void Boss_1::Trigger_Warning() {
  if (PlayUI_Manager* ui = Hud()) ui->Trigger_Warning(Stage());
}

void Boss_1::Trigger_BossIn() {
  if (PlayUI_Manager* ui = Hud()) ui->Trigger_BossIn(Stage());
}

void Boss_1::Intro_Boss() { StartRoutine(Intro_CRT(), "Intro_CRT"); }

eng::Routine Boss_1::Intro_CRT() {
  Play_Manager* director = Play_Manager::In();
  director->Trigger_Stop();
  director->Trigger_BossIn();
  co_await eng::Wait(6.5f);

  if (Player* girl = director->_Player.Get()) {
    eng::Animator* anim = nullptr;
    // The animator held by the control comes first, the one on the girl's own object second; with
    // neither, the pose is skipped and the entrance goes on.
    if (PlayerControl* c = director->Ctrl()) anim = c->_Anim.Get();
    if (!anim) anim = girl->gameObject().GetComponent<eng::Animator>();
    if (anim) anim->Play("Angry");
  }
  if (Sound_Manager* s = Sound_Manager::In()) s->Play("Girl/Girl_Bubu");
  co_await eng::Wait(3);

  // The director is looked up again after the waits instead of reusing the pointer from before
  // them.
  director = Play_Manager::In();
  director->Change_CameraScreenX(Fight_ScreenX);
  director->Change_CameraFieldOfView(Fight_FieldOfView);
  if (Sound_Manager* s = Sound_Manager::In()) s->BGM("Boss_1", 0);
  // A retry of this level starts on the boss music ("Boss_" + stage).
  if (Remember* mem = Remember::In()) mem->Set(RunKeys::PlayBgm, "Boss_1");
  director->Trigger_Play();
}
