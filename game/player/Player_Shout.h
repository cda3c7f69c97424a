// The shout area: whatever enters is handed to the play director, which decides by tag.
#pragma once

#include "engine/core/Component.h"

namespace eng {
class Collider2D;
}

class Player_Shout : public eng::Component {
 public:
  void OnTriggerEnter2D(eng::Collider2D& other) override;
};
