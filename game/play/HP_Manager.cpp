#include "game/play/HP_Manager.h"

#include <algorithm>

#include "engine/reflect/Reflect.h"
#include "game/play/HP.h"
#include "game/play/Play_Manager.h"

GL_REFLECT(HP_Manager) {
  r.Field("HP_OnSprite_List", &HP_Manager::HP_OnSprite_List);
  r.Field("HP_OffSprite_List", &HP_Manager::HP_OffSprite_List);
  r.Op("Hit_Damage", &HP_Manager::Hit_Damage);
}

void HP_Manager::Awake() {
  HP_List.clear();
  for (eng::Transform* child : transform().Children())
    if (HP* icon = child->gameObject().GetComponent<HP>()) HP_List.emplace_back(icon);
}

namespace {
int DirectorLives() {
  Play_Manager* pm = Play_Manager::In();
  return pm ? pm->HP : 0;
}
}  // namespace

void HP_Manager::Start() {
  const int lives = DirectorLives();
  for (size_t i = 0; i < HP_List.size(); ++i) {
    HP* icon = HP_List[i].Get();
    if (!icon) continue;
    if (static_cast<int>(i) < lives)
      icon->On_HP();
    else
      icon->gameObject().SetActive(false);
  }
  shownLives_ = std::clamp(lives, 0, static_cast<int>(HP_List.size()));
}

void HP_Manager::Update() {
  // The director lowers its lives without telling anyone; the row catches up the same frame.
  const int lives = std::max(DirectorLives(), 0);
  while (shownLives_ > lives) {
    --shownLives_;
    if (HP* icon = HP_List[static_cast<size_t>(shownLives_)].Get()) icon->Off_HP();
  }
}

void HP_Manager::Hit_Damage() {
  const int index = DirectorLives() - 1;
  if (index < 0 || index >= static_cast<int>(HP_List.size())) return;
  if (HP* icon = HP_List[static_cast<size_t>(index)].Get()) icon->Off_HP();
  // An icon turned off here is not turned off again when the director's lives drop.
  shownLives_ = std::min(shownLives_, index);
}
