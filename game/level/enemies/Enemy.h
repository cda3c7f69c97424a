// An enemy: life, hurt and death reactions, sensing and attacking the girl. Most of its
// behaviour lives in its animator, whose clips call Idle (end of "Damage"/"Attack") and
// Destroy (end of "Die"). Frozen until the play director calls Play.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

class Enemy : public eng::Component {
 public:
  bool IsActive = true;   // can be hurt, attack and react; off while reacting, until Idle
  float HP = 1;
  bool IsSleep = false;   // hidden at creation; a level trigger shows it later
  float AnimSpeed = 1;    // animator playback speed
  float AnimWait = 0;     // seconds between Play and the animator running
  eng::Handle<eng::Animator> _Ani;         // taken from this object at creation
  eng::Handle<eng::GameObject> Attck_Effect;  // hidden on the first frame; may be empty

  void Awake() override;
  void Start() override;

  // The answers to the message "Hit_Damage": one point, or the points it carries.
  void Hit_Damage();
  void Hit_Damage(float _damage);
  void Idle();
  void Die();
  // Removes the enemy's object (end of its "Die" clip).
  void Destroy();
  void Attack(eng::GameObject* _object);
  void Detect(eng::GameObject* _object);
  // Freezes pose, movers and authored tween motion.
  void Stop();
  // Sets everything going again; the animator after `AnimWait` seconds.
  void Play();
  eng::Routine Anim_CRT();
};
