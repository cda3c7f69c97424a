// The HUD's row of life icons, one child with an HP component per life. It follows the
// director's lives: the icon of a lost life plays its off animation when the life is lost.
//
// Scene fields: "HP_OnSprite_List", "HP_OffSprite_List" (art resource paths).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class HP;

class HP_Manager : public eng::Component {
 public:
  std::vector<std::string> HP_OnSprite_List;   // idle frames, shared by every icon
  std::vector<std::string> HP_OffSprite_List;  // off frames, shared by every icon
  std::vector<eng::Handle<HP>> HP_List;        // the icons, in child order

  void Awake() override;
  void Start() override;
  // Watches the director's lives so that a lost life turns its icon off.
  void Update() override;
  // Turns off the icon at index (the director's HP - 1).
  void Hit_Damage();

 private:
  int shownLives_ = 0;  // the director's lives the row last showed
};
