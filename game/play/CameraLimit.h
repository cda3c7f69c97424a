// Keeps its object from sinking below a height while the target is under it.
//
// Scene fields: "_Target", "MinHeight".
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

class CameraLimit : public eng::Component {
 public:
  eng::Handle<eng::GameObject> _Target;
  float MinHeight = 2;  // world units

  void Update() override;
};
