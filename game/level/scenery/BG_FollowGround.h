// Keeps a backdrop layer standing on the street she runs on: when the ground she last stood
// on (the camera focus's GroundY) is higher or lower than where the level began, the layer
// moves up or down by as much, easing there over about `Damping` seconds as the camera does.
// Without it a near layer behind a raised street is hidden by the street, and one behind a
// lower street floats. A bounce or a jump moves nothing: only a new ground does.
//
// Scene fields: "_Focus" (the object with the CameraFocus), "Damping" (seconds).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

class BG_FollowGround : public eng::Component {
 public:
  eng::Handle<eng::GameObject> _Focus;
  float Damping = 0.5f;

  void Start() override;
  void LateUpdate() override;

 private:
  bool started_ = false;
  float baseY_ = 0;    // the layer's own local y
  float ground0_ = 0;  // the ground's height when the level began
  float offset_ = 0;   // how far the layer stands above its own y now
};
