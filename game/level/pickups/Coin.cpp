#include "game/level/pickups/Coin.h"

#include "engine/core/Api.h"
#include "engine/reflect/Reflect.h"
#include "engine/tween/Tween.h"
#include "game/play/Play_Manager.h"

GL_REFLECT(Coin) {
  r.Field("_Collder", &Coin::_Collder);
  r.Op("Remove", &Coin::Remove);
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
