#include "game/level/pickups/Coin.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Api.h"
#include "engine/reflect/Reflect.h"
#include "engine/tween/Tween.h"
#include "game/play/Play_Manager.h"

GL_REFLECT(Coin) {
  r.Field("_Collder", &Coin::_Collder);
  r.Op("Remove", &Coin::Remove);
}

void Coin::Start() {
  auto* anim = gameObject().GetComponent<eng::Animator>();
  if (!anim) return;
  const eng::Vec3 p = transform().Position();
  // A fraction of a second from the position: neighbours a unit apart differ by 0.37 s.
  const float phase = std::fmod(std::fabs(p.x * 0.37f + p.y * 0.61f), 1.0f);
  anim->Advance(0);  // enters its state: the first step of an animator only does that
  anim->Advance(phase);
}

void Coin::Remove() {
  // Off first: a second touch in the same step must not take the coin again.
  if (_Collder) _Collder->SetEnabled(false);
  if (Play_Manager* pm = Play_Manager::In()) pm->Add_Coin();
  eng::GameObject& obj = gameObject();
  const float y = obj.transform().LocalPosition().y;
  eng::Tweens::LocalMoveY(obj, y + 3, 0.5f).SetEase(eng::Ease::OutBack);
  eng::Tweens::Rotate(obj, {0, 360, 0}, 0.5f, eng::RotateMode::FastBeyond360);
  eng::Destroy(&obj, 1);
}
