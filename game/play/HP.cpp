/*
 * Plays an icon's frames through two routines that write to the same image. On_HP starts the
 * endless idle loop; Off_HP ends it and starts the closing one, which finally deactivates the
 * object.
 */
#include "game/play/HP.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/tween/Tween.h"
#include "game/play/HP_Manager.h"

GL_REFLECT(HP) {
  r.Field("_HP", &HP::_HP);
  r.Field("Time", &HP::Time);
  r.Op("On_HP", &HP::On_HP);
  r.Op("Off_HP", &HP::Off_HP);
}

void HP::Awake() { _Img = gameObject().GetComponent<eng::Image>(); }

void HP::On_HP() {
  // Off_CRT leaves the object inactive, so it is switched on again first.
  gameObject().SetActive(true);
  transform().SetLocalScale({0, 0, 0});
  eng::Tweens::Scale(gameObject(), 1.0f, 0.5f);
  StartRoutine(Life_CRT(), "Life_CRT");
}

void HP::Off_HP() {
  // Otherwise the idle loop would keep overwriting the off frames.
  StopRoutine("Life_CRT");
  StartRoutine(Off_CRT(), "Off_CRT");
}

eng::Routine HP::Life_CRT() {
  HP_Manager* row = _HP.Get();
  // With no frames the endless loop below would spin without ever waiting.
  if (!row || row->HP_OnSprite_List.empty()) co_return;
  for (;;) {
    for (size_t j = 0; j < row->HP_OnSprite_List.size(); ++j) {
      if (eng::Image* img = _Img.Get()) img->SetSprite(row->HP_OnSprite_List[j]);
      // The first frame is held twice as long.
      co_await eng::Wait(j == 0 ? Time * 2 : Time);
    }
  }
}

eng::Routine HP::Off_CRT() {
  if (HP_Manager* row = _HP.Get()) {
    for (size_t j = 0; j < row->HP_OffSprite_List.size(); ++j) {
      if (eng::Image* img = _Img.Get()) img->SetSprite(row->HP_OffSprite_List[j]);
      co_await eng::Wait(Time * 0.5f);
    }
  }
  gameObject().SetActive(false);
}
