// A coin along the run. The girl's own contact handling takes it (its pickup collider is
// a child tagged "Item"); the coin only plays its take-away and removes itself.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"

class Coin : public eng::Component {
 public:
  eng::Handle<eng::Collider2D> _Collder;  // the pickup trigger, switched off once taken

  // Its spin starts part-way, by where it stands, so a row of coins does not turn in step.
  void Start() override;
  // Rises 3 units and turns once about its vertical axis over 0.5 s; gone 1 s later.
  void Remove();
};
