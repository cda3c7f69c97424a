// Trigger area that any body sets off: shows the listed objects (empty entries skipped).
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

class Send_ActiveObject : public eng::Component {
 public:
  std::vector<eng::Handle<eng::GameObject>> _ObjectList;

  void Awake() override;
  void OnTriggerEnter2D(eng::Collider2D& other) override;
};
