// Drives the girl: she runs by herself, the player only asks for jumps (a first and one
// second jump in the air). Level props and the play director act on her through the
// operations below. Forces are ordinary forces for one physics step, world units, +y up.
#pragma once

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Afterimage.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"

class PlayerControl : public eng::Component {
 public:
  bool IsActive = false;     // running and jumping only while set (the play director's switch)
  bool isInvisible = false;  // damage immunity; the physics step does nothing meanwhile
  bool facingRight = true;
  bool IsJump = false;       // a jump is requested and not yet carried out
  float moveX = 1;           // run direction and multiplier: +1 right, -1 left
  float moveForce = 365;
  float maxSpeed = 5;        // current speed cap (world units/s); held speed is 1.2 times it
  float jumpForce = 1000;
  float jump2nd_Force = 250;
  int grounded = 0;          // jumps made since the last landing: 0, 1 or 2
  // Seconds she stands still after a put-back, with "Ready..." on the HUD, before she runs:
  // a player who just fell gets to see where she is before the run asks for a jump again.
  float PutBack_Hold = 1;
  eng::Handle<eng::Animator> _Anim;        // taken from this object at creation
  eng::Handle<eng::GameObject> JumpDust_Pos;  // the feet: where dust and landing puffs appear
  eng::Prefab JumpDust_Prefab;
  eng::Prefab Landing_Prefab;

  // Jump request: kept until the next physics step that can carry it out. The one place of
  // the jump rule (a first jump, then one second jump in the air); the HUD's button asks here.
  void Jump();
  // Forced jump of a pad: a push of 1.1 x jumpForce plus a pending regular first jump.
  void Jump_Forced(int _grounded);
  // Trash can: cancels vertical speed, small push, then a pending regular first jump.
  void SuperJump();
  // Bounce block: cancels the velocity components along `_vec2`, adds it, and suspends
  // running, turning and landing for `_time` seconds (from the last push).
  void Add_Force(eng::Vec2 _vec2, float _time);
  // Banana: the cap jumps to five times its base and returns over 3 seconds, with a trail.
  void Forced_Speed();
  void Flip();
  // Turns the run direction; the sprite follows on the next active physics step.
  void Reverse(eng::GameObject* _obj);
  void Effect_JumpDust();
  void Effect_Landing();
  // An enemy's hit: passed to the play director unless immune.
  void Hit_Damage(int _damage);
  // Knock-back towards -x, short of any edge behind her, and half a second of immunity (no
  // knock-back after a fall: she is put back standing).
  void Damage_Effect();
  // She fell out of the level (the fall zone under every map): one heart, and while any
  // is left she is put back at the last checkpoint she passed, or where she started.
  void Trigger_Fall();
  // Puts her standing at the last checkpoint passed (or her start), still, with both jumps.
  void Put_Back();
  // How many times she has been put back: what else moves with her (a boss's creeping
  // tentacle) can tell a put-back from a run.
  int PutBacks() const { return putBacks_; }

  eng::Routine Force_CRT(float _time);
  eng::Routine GhostEffect_CRT();
  eng::Routine Invisible_CRT();

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void Update() override;
  void OnDestroy() override;

  // Read-only views of the private state, for the director, its tools and tests.
  bool Forced() const { return IsForced; }
  // Standing after a put-back, waiting for the run to go on (StartCue shows "Ready...").
  bool Held() const { return holdLeft_ > 0; }
  float BaseMaxSpeed() const { return Init_MaxSpeed; }
  const eng::Tween& MaxSpeedTween() const { return MaxSpeed_Tweener; }

 private:
  eng::Rigidbody2D* Body() const;
  void SpawnEffect(const eng::Prefab& prefab, float life);
  static std::string RandomDigit();
  // The part of the full knock-back that keeps her over ground: 1 on a long flat, less near
  // an edge behind her.
  float KnockBackShare() const;

  // The body, fetched once: FixedUpdate reads it every step. Empty again once it is gone.
  mutable eng::Handle<eng::Rigidbody2D> body_;
  bool IsForced = false;
  int putBacks_ = 0;
  bool falling_ = false;  // inside Trigger_Fall: the hit that follows puts back, not knocks back
  eng::Vec3 start_{};     // where she stood when the level began
  float Init_MaxSpeed = 5;
  float holdLeft_ = 0;  // what is left of PutBack_Hold
  eng::Tween MaxSpeed_Tweener;
};
