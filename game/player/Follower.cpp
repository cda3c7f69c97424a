/*
 * Runs a small state machine on a rigid body. An endless routine begun in Start sets the
 * horizontal speed each frame and moves STATE from jump to fall to walk. Jump tells a ground jump
 * from an air jump by the vertical speed and counts it in Jump_Stack, which the routine clears on
 * landing.
 */
#include "game/player/Follower.h"

#include "engine/core/Api.h"
#include "engine/reflect/Reflect.h"

void Follower::Awake() {
  _Anime = gameObject().GetComponent<eng::Animator>();
  _Rigid = gameObject().GetComponent<eng::Rigidbody2D>();
}

void Follower::Start() { StartRoutine(Player_CRT(), "Player_CRT"); }

eng::Routine Follower::Player_CRT() {
  for (;;) {
    if (eng::Rigidbody2D* body = _Rigid.Get()) {
      const float vy = body->Velocity().y;
      body->SetVelocity({Move_X * moveSpeed, vy});
      if ((STATE == "Jump" || STATE == "Jump_2") && vy < 0) {
        STATE = "Fall";
        if (_Anime) _Anime->Play("Fall");
        // Quick rise, slow floating descent.
        body->SetGravityScale(2);
      }
      // Landing is recognised only after a fall and at a vertical speed of exactly 0. The gravity
      // scale stays at 2 until the next jump raises it again.
      if (STATE == "Fall" && vy == 0) {
        STATE = "Walk";
        if (_Anime) _Anime->Play("Walk");
        Jump_Stack = 0;
      }
    }
    co_await eng::EndOfFrame();
  }
}

void Follower::Jump(float _pow) {
  eng::Rigidbody2D* body = _Rigid.Get();
  if (!body) return;
  const float vy = body->Velocity().y;
  if (vy == 0) {
    STATE = "Jump";
    Jump_Stack += 1;
    if (_Anime) _Anime->Play("Jump");
    body->SetGravityScale(9.8f);
    body->AddForce({100, jumpForce});
    StartRoutine(Jumpbush_CRT());
    return;
  }
  // The body is moving vertically here, so this is an air jump: a count of 1 lets it through and
  // becomes 2, which refuses more until landing.
  if (Jump_Stack > 1) return;
  // Still rising fast: an air jump now would cut the climb short, so the request is dropped.
  if (vy > 5) return;
  STATE = "Jump_2";
  Jump_Stack += 1;
  if (_Anime) _Anime->Play("Jump");
  StartRoutine(Jumpbush_CRT());
  // Dropping the old velocity keeps a fast fall from eating the push. With jumpForce 700 and _pow
  // 1 the upward force is 700 + 560 = 1260.
  body->SetVelocity({0, 0});
  body->SetGravityScale(9.8f);
  body->AddForce({100, jumpForce * _pow + jumpForce * 0.8f});
}

void Follower::Hit_Damage() {
  if (_Anime) _Anime->Play("Damage");
  if (eng::Rigidbody2D* body = _Rigid.Get()) body->AddForce({0, -50});
  StartRoutine(Damage_CRT());
}

eng::Routine Follower::Damage_CRT() {
  co_await eng::Wait(0.5f);
  if (_Anime) _Anime->Play("Walk");
}

eng::Routine Follower::Jumpbush_CRT() {
  if (!Jumpash_Prefab.Valid()) co_return;
  eng::Transform* at = Jumpbush_Pos ? &Jumpbush_Pos->transform() : &transform();
  eng::Handle<eng::GameObject> puff = eng::Instantiate(Jumpash_Prefab, at);
  if (!puff) co_return;
  puff->transform().SetLocalPosition({0, 0, 0});
  puff->transform().Detach();
  co_await eng::EndOfFrame();
  // The puff may have been destroyed during the frame's wait, so its handle is tested again.
  if (puff) eng::Destroy(puff.Get(), 1);
}

GL_REFLECT(Follower) {
  r.Field("STATE", &Follower::STATE);
  r.Field("Move_X", &Follower::Move_X);
  r.Field("moveSpeed", &Follower::moveSpeed);
  r.Field("jumpForce", &Follower::jumpForce);
  r.Field("Jump_Stack", &Follower::Jump_Stack);
  r.Field("Jumpash_Prefab", &Follower::Jumpash_Prefab);
  r.Field("Jumpbush_Pos", &Follower::Jumpbush_Pos);
  r.Op("Jump", &Follower::Jump);
  r.Op("Hit_Damage", &Follower::Hit_Damage);
}
