// A kitten the cat drops. It leaps down to the girl's road and sits; when she comes near it
// rears up with a spark (its tell), then charges at her along the road. It is an enemy
// (its Enemy component): her shout defeats it, its touch costs her a heart.
//
// Scene fields: "Land_Offset", "Tell_Distance", "Tell_Time", "Run_Speed", "Feet", "Life".
#pragma once

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

class BossKitten : public eng::Component {
 public:
  float Land_Offset = -3;   // where it lands, in X from where it was dropped
  float Tell_Distance = 12; // she is this near (units ahead of her) when it rears up
  float Tell_Time = 1;      // seconds of rearing before the charge
  float Run_Speed = 5;      // its charge, units per second towards -x
  float Feet = 0.55f;       // its centre above the ground it stands on
  float Life = 12;          // seconds of charging before it is gone (far behind her by then)

  void Start() override;
  eng::Routine Kitten_CRT();

  // "Drop", "Sit", "Tell", "Charge" or "Done": what it is doing now.
  const char* Stage() const { return stage_; }

 private:
  bool Frozen() const;  // knocked down, cleared, or hurt: it stops where it is
  const char* stage_ = "Drop";
};
