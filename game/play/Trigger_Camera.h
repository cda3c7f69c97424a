// A trigger area that changes the camera framing when the girl enters it. A value of 0
// leaves that part of the framing alone.
//
// Scene fields: "Screen_X", "Screen_Y", "Camera_FoV".
#pragma once

#include "engine/core/Component.h"

class Trigger_Camera : public eng::Component {
 public:
  float Screen_X = 0;
  float Screen_Y = 0;
  float Camera_FoV = 0;

  void OnTriggerEnter2D(eng::Collider2D& other) override;
};
