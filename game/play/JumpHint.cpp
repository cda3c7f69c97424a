#include "game/play/JumpHint.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/Reflect.h"
#include "game/play/Play_Manager.h"
#include "game/player/PlayerControl.h"

GL_REFLECT(JumpHint) {
  r.Field("_Hint", &JumpHint::_Hint);
  r.Field("Idle_Time", &JumpHint::Idle_Time);
  r.Field("Still_Speed", &JumpHint::Still_Speed);
}

void JumpHint::Show(bool on) {
  if (showing_ == on) return;
  showing_ = on;
  if (eng::GameObject* hint = _Hint.Get()) hint->SetActive(on);
}

void JumpHint::Start() { Show(false); }

void JumpHint::Update() {
  const Play_Manager* director = Play_Manager::In();
  PlayerControl* girl = director ? director->Ctrl() : nullptr;
  const eng::Rigidbody2D* body = girl ? girl->gameObject().GetComponent<eng::Rigidbody2D>() : nullptr;
  // Only a girl who should be running and is not: standing at the start, after a put-back,
  // in the air, pushed by a prop or knocked back are all stops the player did not choose.
  const bool stopped = director && director->STATE == "Playing" && girl && body && girl->IsActive &&
                       !girl->Held() && !girl->Forced() && !girl->isInvisible && girl->grounded == 0 &&
                       std::fabs(body->Velocity().x) < Still_Speed;
  if (!stopped) {
    stillFor_ = 0;
    Show(false);
    return;
  }
  stillFor_ += eng::Time::Delta();
  if (stillFor_ < Idle_Time) return;
  Show(true);
  // A slow beat draws the eye to the button without flashing.
  clock_ += eng::Time::Delta();
  if (eng::GameObject* hint = _Hint.Get()) {
    const float s = 1.0f + 0.06f * std::sin(clock_ * 6.0f);
    hint->transform().SetLocalScale({s, s, 1});
  }
}
