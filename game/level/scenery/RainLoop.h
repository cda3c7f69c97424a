// Keeps a rain rig's sheets (its children, each sliding left by its own Rain) over the view
// for as long as the level lasts: a sheet that has slid `Span` behind the rig's origin goes
// back to the front of the row. The rig rides with the camera, so the row never runs out.
//
// Scene field: "Span" (world units; the row's whole length, sheets' spacing x their count).
#pragma once

#include "engine/core/Component.h"

class RainLoop : public eng::Component {
 public:
  float Span = 160;

  void LateUpdate() override;
};
