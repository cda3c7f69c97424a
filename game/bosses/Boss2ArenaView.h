// What the camera watches in the tentacle boss's arena: an object that keeps to the girl's x
// at its own height. The view stays close enough for her to read on a phone while the
// hovering boss and the ground both stay in it; a jump does not bob the view.
//
// Scene fields: "Min_X", "Max_X" (the range it keeps to; none when Max_X <= Min_X).
#pragma once

#include "engine/core/Component.h"

class Boss2ArenaView : public eng::Component {
 public:
  float Min_X = 0;
  float Max_X = 0;

  void LateUpdate() override;
};
