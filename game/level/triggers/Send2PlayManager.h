// Trigger area: the girl's entry sends `_Message` (with her object) to the play director.
#pragma once

#include <string>

#include "engine/core/Component.h"

class Send2PlayManager : public eng::Component {
 public:
  std::string _Message;  // empty: the trigger does nothing

  void OnTriggerEnter2D(eng::Collider2D& other) override;
};
