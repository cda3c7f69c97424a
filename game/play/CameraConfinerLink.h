// On the follow camera's object: hands the scene's CameraConfinerBG outline to the
// camera's confiner at creation.
#pragma once

#include "engine/core/Component.h"

class CameraConfinerLink : public eng::Component {
 public:
  void Awake() override;
};
