// The jump key (Space, Up, an input file's "jump") presses the HUD's jump button: it counts
// as the button's press only while the button is shown, as a finger on it would.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class PlayUI_Manager;

class JumpKey : public eng::Component {
 public:
  eng::Handle<PlayUI_Manager> _UI;  // the HUD; this object's own when not configured
  void Awake() override;
  void Update() override;
};
