// A platform that gives way under her: she lands on it, it shakes for `Shake_Time` (the
// tell: there is time to run on or jump off), then drops, faster and faster, and is gone
// once `Fall_Depth` below where it stood. `Return_Time` later it fades back in at its place;
// and at once when she stands more than `Behind` short of it (put back at a checkpoint,
// knocked back), so a retry always finds the way as it was.
//
// The object is a kinematic body tagged "Ground" with its box; its child `_Sprite` holds the
// pictures, which shake while the body stays put (she keeps her footing during the tell).
//
// Scene fields: "Shake_Time", "Shake_Amount" (world units), "Fall_Gravity" (units/s²),
// "Fall_Depth", "Return_Time" (s), "Behind" (world units), "_Sprite".
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {
class Rigidbody2D;
}

class PlayerControl;

class FallingPlatform : public eng::Component {
 public:
  enum class Phase { Waiting, Shaking, Falling, Gone };

  float Shake_Time = 0.6f;
  float Shake_Amount = 0.07f;
  float Fall_Gravity = 14;  // gentle at first: a jump early in the drop is still nearly a full one
  float Fall_Depth = 14;
  float Return_Time = 3;
  float Behind = 4;
  eng::Handle<eng::GameObject> _Sprite;

  void Awake() override;
  void Update() override;
  void FixedUpdate() override;
  void OnCollisionEnter2D(const eng::Collision2D& contact) override;

  Phase State() const { return phase_; }

 private:
  eng::Rigidbody2D* Body() const;
  // She stands well short of it: a retry, not a run across it.
  bool SheIsBack() const;
  void SetShown(bool on, float alpha);
  void Enter(Phase p);

  Phase phase_ = Phase::Waiting;
  float clock_ = 0;        // seconds in the current phase
  float fallSpeed_ = 0;
  bool fading_ = false;  // coming back into view
  eng::Vec3 home_{};       // where it stands
  eng::Vec3 spriteHome_{};  // its pictures' own place
  mutable eng::Handle<eng::GameObject> girl_;
};
