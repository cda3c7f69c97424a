// "TAP TO JUMP" beside the jump button when the girl stands stopped while the run is on: a
// new player who has not found the button yet, or one who ran into a wall and waits, is told
// what to do instead of watching the clock. It reads only the play director and the girl, so
// any level whose HUD carries it gets the hint.
//
// Scene fields: "_Hint" (the object shown and hidden: the hint's panel and words),
// "Idle_Time" (seconds stopped before it shows), "Still_Speed" (below this speed, units/s,
// she counts as stopped).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

class JumpHint : public eng::Component {
 public:
  eng::Handle<eng::GameObject> _Hint;
  float Idle_Time = 0.8f;
  float Still_Speed = 0.5f;

  void Start() override;
  void Update() override;

  bool Showing() const { return showing_; }

 private:
  void Show(bool on);
  float stillFor_ = 0;
  float clock_ = 0;
  bool showing_ = true;  // so that the first Show(false) hides it
};
