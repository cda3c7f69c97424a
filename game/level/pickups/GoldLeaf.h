// The one gold leaf of a level. Greyed out when an earlier play already took it; taking
// it is reported to the play director, which records and saves it.
#pragma once

#include "engine/core/Component.h"

class GoldLeaf : public eng::Component {
 public:
  void Start() override;
  // Reached from level wiring; every call is reported, there is no guard here.
  void Get();
};
