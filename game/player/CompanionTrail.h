// Keeps the companion running alongside the girl as level wiring: it sets the companion's
// pace so it holds `Behind` units behind her, makes it jump where she jumped (so it clears
// what she cleared), knocks it when she is hit, and brings it back behind her when it fell
// into a pit or was left far behind (after a put-back at a checkpoint, say). The companion's
// own Follower stays as it is: this component only tells it what the level would.
//
// Scene fields: "_Target" (the girl, with PlayerControl), "Behind", "Far".
#pragma once

#include <deque>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

class CompanionTrail : public eng::Component {
 public:
  eng::Handle<eng::GameObject> _Target;
  float Behind = 2.5f;  // units behind her it keeps
  float Far = 10;       // further off than this (or fallen), it comes back behind her

  void Start() override;
  void FixedUpdate() override;

  // Puts the companion `Behind` her, standing, with its jumps cleared.
  void Bring_Back();

 private:
  std::deque<float> jumpsAt_;  // x where she jumped and it has not yet
  int lastGrounded_ = 0;
  int lastHP_ = -1;
};
