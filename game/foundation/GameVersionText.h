// Shows the application's version ("v1.0.0") in its object's UI text on the first frame.
#pragma once

#include "engine/core/Component.h"

class GameVersionText : public eng::Component {
 public:
  void Start() override;
};
