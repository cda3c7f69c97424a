// A restart point, known to the play director by the name of its object (names must be
// distinct within a level).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class CheckPoint : public eng::Component {
 public:
  // The girl passed: logs "Check!" and reports this checkpoint; any other body is ignored.
  void Check_Point(eng::GameObject* _obj);
};
