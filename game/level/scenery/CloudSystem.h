// Recycles clouds that the girl has left behind to the side she runs towards, once a
// second: the big cloud at 40 units, at most one small cloud at 25 units.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

class CloudSystem : public eng::Component {
 public:
  eng::Handle<eng::GameObject> _Player;     // carries PlayerControl
  eng::Handle<eng::GameObject> Cloud_Big;   // with a Move; may be empty
  std::vector<eng::Handle<eng::GameObject>> Cloud_List;  // each with a sprite and a Move
  std::vector<std::string> CloudSprite_List;  // sprite paths for recycled clouds
  eng::Vec2 Cloud_Y_Value{0, 0};  // x: lowest, y: highest world height of a recycled cloud

  void Start() override;
  eng::Routine Cloud_CRT();
  // One pass of the recycling (what Cloud_CRT does each second).
  void Recycle();
};
