// The level's camera bounds: a polygon collider on the background outlining what the camera
// may show. The outline is invisible in play.
#pragma once

#include "engine/core/Component.h"

class CameraConfinerBG : public eng::Component {
 public:
  // Switches off the object's renderer.
  void Start() override;
};
