// A tuning panel for trying camera framing and a scenery group's size while a level runs;
// its sliders call the operations below.
//
// Scene fields: "ScreenX_Text", "ScreenY_Text", "FoV_Text", "Castle_Text", "Caslte_Set".
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

class PlayTest_Manager : public eng::Component {
 public:
  eng::Handle<eng::Text> ScreenX_Text;
  eng::Handle<eng::Text> ScreenY_Text;
  eng::Handle<eng::Text> FoV_Text;
  eng::Handle<eng::Text> Castle_Text;
  eng::Handle<eng::GameObject> Caslte_Set;

  void Change_CameraScreenX(float _value);
  void Change_CameraScreenY(float _value);
  void Change_CameraFieldOfView(float _value);
  void Change_CastleSize(float _value);
};
