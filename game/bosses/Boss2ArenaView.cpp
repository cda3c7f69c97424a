/*
 * Takes the girl's world x on each late update, within an optional range, and keeps this object's
 * own y and z.
 */
#include "game/bosses/Boss2ArenaView.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"
#include "game/play/PlayUI_Manager.h"  // Play_Manager.h uses it inline
#include "game/play/Play_Manager.h"
#include "game/player/Player.h"

GL_REFLECT(Boss2ArenaView) {
  r.Field("Min_X", &Boss2ArenaView::Min_X);
  r.Field("Max_X", &Boss2ArenaView::Max_X);
}

void Boss2ArenaView::LateUpdate() {
  Play_Manager* pm = Play_Manager::In();
  Player* girl = pm ? pm->_Player.Get() : nullptr;
  if (!girl) return;
  eng::Vec3 p = transform().Position();
  p.x = girl->transform().Position().x;
  // With a range of 10 to 50, a girl at 70 gives 50.
  if (Max_X > Min_X) p.x = std::clamp(p.x, Min_X, Max_X);
  transform().SetPosition(p);
}
