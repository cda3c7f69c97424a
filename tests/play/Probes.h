// Components that stand in for level wiring: they count the messages they receive.
#pragma once

#include <stdexcept>
#include <string>

#include "engine/core/Component.h"

namespace playtest {

class MessageProbe : public eng::Component {
 public:
  int hits = 0;
  int stops = 0;
  bool throwOnStop = false;
  void Hit_Damage() { ++hits; }
  void Stop_Boss() {
    ++stops;
    if (throwOnStop) throw std::runtime_error("boss already gone");
  }
};

}  // namespace playtest
