// A plain smoothing follower for a camera: eases towards a point just right of the
// target, at z = -15.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

class CameraController : public eng::Component {
 public:
  eng::Handle<eng::GameObject> target;  // the object named "Character" when not set
  float trackingSpeed = 2;

  void Start() override;
  void Update() override;
};
