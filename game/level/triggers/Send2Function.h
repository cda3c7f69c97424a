// Trigger area: the girl's entry calls a configured event list.
#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/EventList.h"

class Send2Function : public eng::Component {
 public:
  eng::EventList _Event;

  void OnTriggerEnter2D(eng::Collider2D& other) override;
};
