// Debugging aid: on its first frame, logs every key of the current data in store order as
// "<key>: <each element followed by ','>".
#pragma once

#include "engine/core/Component.h"

class DataViewer : public eng::Component {
 public:
  void Start() override;
};
