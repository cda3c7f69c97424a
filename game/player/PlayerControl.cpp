#include "game/player/PlayerControl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Api.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/reflect/Reflect.h"
#include "game/foundation/SceneHelpers.h"
#include "game/foundation/Sound_Manager.h"
#include "engine/render/FollowCamera.h"
#include "game/foundation/Remember.h"
#include "game/foundation/Tags.h"
#include "game/level/triggers/CheckPoint.h"
#include "game/play/Play_Manager.h"
#include "game/player/Player_Shout.h"

void PlayerControl::Awake() {
  _Anim = gameObject().GetComponent<eng::Animator>();
  // Whatever maxSpeed holds here becomes the base that every dash starts from and returns to.
  Init_MaxSpeed = maxSpeed;
}

void PlayerControl::Start() { start_ = transform().Position(); }

eng::Rigidbody2D* PlayerControl::Body() const {
  if (!body_) body_ = gameObject().GetComponent<eng::Rigidbody2D>();
  return body_.Get();
}

std::string PlayerControl::RandomDigit() { return std::to_string(eng::Random::Range(0, 3)); }

void PlayerControl::FixedUpdate() {
  if (!IsActive || isInvisible) return;
  eng::Rigidbody2D* body = Body();
  if (!body) return;
  if (Held()) {
    // Standing where she was put back: a tap now must not throw her off before she runs.
    IsJump = false;
    body->SetVelocity({0, body->Velocity().y});
    return;
  }

  if (!IsForced) {
    if (moveX * body->Velocity().x < maxSpeed) body->AddForce({moveX * moveForce, 0});
    // The force only shows after the step, so this is the speed the step started with.
    const eng::Vec2 v = body->Velocity();
    if (std::fabs(v.x) > maxSpeed) body->SetVelocity({(v.x >= 0 ? 1.0f : -1.0f) * maxSpeed * 1.2f, v.y});
    if ((moveX > 0 && !facingRight) || (moveX < 0 && facingRight)) Flip();
  }

  if (IsJump) {
    // Still climbing fast from a pad or the first jump: keep the request for a later step.
    if (body->Velocity().y > 15) return;
    Effect_JumpDust();
    grounded += 1;
    PlaySound("Jump");
    if (grounded == 1) {
      PlaySound("Girl/Girl_Jump_" + RandomDigit());
      body->AddForce({0, jumpForce});
      if (_Anim) _Anim->Play("Jump");
    } else if (grounded == 2) {
      PlaySound("Girl/Girl_High_" + RandomDigit());
      body->SetVelocity({body->Velocity().x, 1});
      body->AddForce({0, jump2nd_Force});
      if (_Anim) _Anim->Play("Fall");
    }
    IsJump = false;
    // Every jump is a shout: the area is out for a moment around her.
    if (auto* shout = gameObject().GetComponentInChildren<Player_Shout>()) shout->Shout();
  }

  if (grounded >= 1 && _Anim && _Anim->CurrentStateName() == "Jump" && body->Velocity().y < 0) _Anim->Play("Fall");
}

void PlayerControl::Update() {
  if (holdLeft_ > 0 && IsActive) {
    holdLeft_ -= eng::Time::Delta();
    if (holdLeft_ <= 0) {
      holdLeft_ = 0;
      if (_Anim && !isInvisible) _Anim->Play("Walk");
    }
  }
  eng::Rigidbody2D* body = Body();
  if (!body || grounded == 0 || IsForced) return;
  const float vy = body->Velocity().y;
  const eng::Vec3 p = transform().Position();
  for (const eng::RaycastHit2D& hit : eng::Physics2D::RayCastAll({p.x, p.y}, {0, -1}, 3)) {
    if (hit.collider && hit.collider->gameObject().CompareTag(Tags::Ground)) {
      // Still against the floor under her: a lift moving up or down lands her too.
      const eng::Rigidbody2D* floor = hit.collider->AttachedRigidbody();
      const float floorVy = floor ? floor->Velocity().y : 0.0f;
      if (std::fabs(vy - floorVy) >= 0.01f) return;
      grounded = 0;
      if (_Anim) _Anim->Play("Walk");
      Effect_Landing();
      break;
    }
  }
}

void PlayerControl::OnDestroy() {
  // The return tween writes into this component: it must not outlive it.
  MaxSpeed_Tweener.Kill(false);
}

void PlayerControl::Jump() {
  if (grounded < 2) IsJump = true;
}

void PlayerControl::Jump_Forced(int /*_grounded*/) {
  PlaySound("Girl/Girl_Pad");
  // The request is set directly, past the limit in Jump, and grounded goes to 0 so that the step
  // counts it as a first jump. With jumpForce 1000 she gets 1100 now and 1000 when the request is
  // carried out.
  IsJump = true;
  grounded = 0;
  if (eng::Rigidbody2D* body = Body()) body->AddForce({0, jumpForce * 1.1f});
  if (_Anim) _Anim->Play("Jump");
}

void PlayerControl::SuperJump() {
  PlaySound("Girl/Girl_Pad");
  IsJump = true;
  grounded = 0;
  if (eng::Rigidbody2D* body = Body()) {
    // Without this, a fast fall would swallow the small push of 200 (at jumpForce 1000).
    body->SetVelocity({body->Velocity().x, 0});
    body->AddForce({0, jumpForce * 0.2f});
  }
  if (_Anim) _Anim->Play("Jump");
}

void PlayerControl::Add_Force(eng::Vec2 _vec2, float _time) {
  IsForced = true;
  grounded = 1;  // one (second) jump stays possible during and after the push
  // The older timer has to go, or it would end the new push early: pushes of 1 s at times 0 and
  // 0.5 last until 1.5.
  StopRoutine("Force_CRT");
  StartRoutine(Force_CRT(_time), "Force_CRT");
  if (eng::Rigidbody2D* body = Body()) {
    const eng::Vec2 v = body->Velocity();
    // An axis without push keeps its speed: {0, 800} clears only the vertical part, so she keeps
    // moving forward.
    body->SetVelocity({_vec2.x == 0 ? v.x : 0, _vec2.y == 0 ? v.y : 0});
    body->AddForce(_vec2);
  }
}

eng::Routine PlayerControl::Force_CRT(float _time) {
  co_await eng::Wait(_time);
  IsForced = false;
}

void PlayerControl::Forced_Speed() {
  PlaySound("Girl/Girl_Dash");
  // The running tween must stop before the cap is raised, or it would go on pulling maxSpeed down.
  // Starting from the base keeps dashes from stacking: with base 5, a second dash gives 25 again,
  // not 125.
  MaxSpeed_Tweener.Kill(false);
  maxSpeed = Init_MaxSpeed * 5;
  MaxSpeed_Tweener = eng::Tweens::To<float>(
      this, [this] { return maxSpeed; }, [this](float v) { maxSpeed = v; }, Init_MaxSpeed, 3);
  StopRoutine("GhostEffect_CRT");
  StartRoutine(GhostEffect_CRT(), "GhostEffect_CRT");
}

eng::Routine PlayerControl::GhostEffect_CRT() {
  if (auto* ghost = gameObject().GetComponent<eng::Afterimage>()) {
    ghost->SetEnabled(true);
    ghost->TrailSize = 5;
  }
  co_await eng::Wait(1);
  // The component is looked up again because it may have been removed during the wait.
  if (auto* ghost = gameObject().GetComponent<eng::Afterimage>()) ghost->TrailSize = 0;
}

void PlayerControl::Flip() {
  facingRight = !facingRight;
  eng::Vec3 s = transform().LocalScale();
  s.x = -s.x;
  transform().SetLocalScale(s);
}

void PlayerControl::Reverse(eng::GameObject* /*_obj*/) { moveX = -moveX; }

void PlayerControl::SpawnEffect(const eng::Prefab& prefab, float life) {
  if (!prefab.Valid()) return;
  eng::Transform* at = JumpDust_Pos ? &JumpDust_Pos->transform() : &transform();
  eng::GameObject* fx = eng::Instantiate(prefab, at);
  if (!fx) return;
  // Zero means the parent's own position only while attached, so this must come before the detach.
  fx->transform().SetLocalPosition({0, 0, 0});
  // Left behind where it appeared while she runs on.
  fx->transform().Detach();
  eng::Destroy(fx, life);
}

void PlayerControl::Effect_JumpDust() { SpawnEffect(JumpDust_Prefab, 1); }

void PlayerControl::Effect_Landing() { SpawnEffect(Landing_Prefab, 0.5f); }

void PlayerControl::Hit_Damage(int _damage) {
  if (isInvisible) return;
  if (Play_Manager* director = Play_Manager::In()) director->Hit_Damage(_damage);
}

void PlayerControl::Damage_Effect() {
  if (_Anim) _Anim->Play("Damage");
  if (eng::Rigidbody2D* body = Body(); body && !falling_) {
    body->SetVelocity({0, 0});
    // Always knocked back towards -x, whichever way she runs, but never over the edge of the
    // ground behind her: a hit must not throw her back into the gap she just cleared.
    body->AddForce({-700 * KnockBackShare(), 500});
  }
  StartRoutine(Invisible_CRT());
}

float PlayerControl::KnockBackShare() const {
  // The full push carries her about 7 units back; look under that path and a unit beyond,
  // half a unit at a time, for floor within 1.5 of her feet (the ground she stands on, not a
  // trench's floor).
  constexpr float kFullReach = 7.0f, kMargin = 1.0f, kStep = 0.5f, kFeet = 1.08f, kDrop = 1.5f;
  const eng::Vec3 p = transform().Position();
  float safe = 0;
  for (float d = kStep; d <= kFullReach + kMargin + 0.01f; d += kStep) {
    bool floor = false;
    for (const eng::RaycastHit2D& hit : eng::Physics2D::RayCastAll({p.x - d, p.y}, {0, -1}, kFeet + kDrop)) {
      if (hit.collider && !hit.collider->IsTrigger() && hit.collider->gameObject().CompareTag(Tags::Ground)) {
        floor = true;
        break;
      }
    }
    if (!floor) break;
    safe = d;
  }
  // Stop a unit short of the edge; with no floor behind at all she only hops up.
  return std::clamp((safe - kMargin) / kFullReach, 0.0f, 1.0f);
}

eng::Routine PlayerControl::Invisible_CRT() {
  isInvisible = true;
  co_await eng::Wait(0.5f);
  // Knocked down or cleared meanwhile (the director switched us off): she stays down.
  if (!Enabled()) co_return;
  isInvisible = false;
  if (_Anim) _Anim->Play(Held() ? "Idle" : "Walk");
}

void PlayerControl::Trigger_Fall() {
  Play_Manager* director = Play_Manager::In();
  // After a clear she runs on over ground; a knocked-down girl is already out of play.
  if (!director || (director->STATE != "Playing" && director->STATE != "Bossing")) return;
  falling_ = true;
  // A fall always costs its heart, even during the immunity after a hit.
  if (director->HP > 1) Put_Back();
  director->Hit_Damage(1);
  falling_ = false;
}

void PlayerControl::Put_Back() {
  eng::Vec3 at = start_;
  if (Play_Manager* director = Play_Manager::In()) {
    if (Remember* mem = Remember::In(); mem && !mem->Get("CheckPoint").empty())
      if (CheckPoint* check = director->Get_CheckPoint(mem->Get("CheckPoint"))) at = check->transform().Position();
  }
  StopRoutine("Force_CRT");
  IsForced = false;
  IsJump = false;
  grounded = 0;
  ++putBacks_;
  transform().SetPosition({at.x, at.y, transform().Position().z});
  if (eng::Rigidbody2D* body = Body()) body->SetVelocity({0, 0});
  holdLeft_ = PutBack_Hold;
  if (_Anim) _Anim->Play(Held() ? "Idle" : "Walk");
  // The camera is there at once rather than sweeping back over the level.
  if (Play_Manager* director = Play_Manager::In())
    if (eng::FollowCamera* cam = director->_VirtualCamera.Get()) cam->Snap();
}

GL_REFLECT(PlayerControl) {
  r.Field("IsActive", &PlayerControl::IsActive);
  r.Field("isInvisible", &PlayerControl::isInvisible);
  r.Field("facingRight", &PlayerControl::facingRight);
  r.Field("IsJump", &PlayerControl::IsJump);
  r.Field("moveX", &PlayerControl::moveX);
  r.Field("moveForce", &PlayerControl::moveForce);
  r.Field("maxSpeed", &PlayerControl::maxSpeed);
  r.Field("jumpForce", &PlayerControl::jumpForce);
  r.Field("jump2nd_Force", &PlayerControl::jump2nd_Force);
  r.Field("grounded", &PlayerControl::grounded);
  r.Field("PutBack_Hold", &PlayerControl::PutBack_Hold);
  r.Field("JumpDust_Pos", &PlayerControl::JumpDust_Pos);
  r.Field("JumpDust_Prefab", &PlayerControl::JumpDust_Prefab);
  r.Field("Landing_Prefab", &PlayerControl::Landing_Prefab);
  r.Op("Jump", &PlayerControl::Jump);
  r.Op("Jump_Forced", &PlayerControl::Jump_Forced);
  r.Op("SuperJump", &PlayerControl::SuperJump);
  r.Op("Forced_Speed", &PlayerControl::Forced_Speed);
  r.Op("Flip", &PlayerControl::Flip);
  r.Op("Reverse", &PlayerControl::Reverse);
  r.Op("Effect_JumpDust", &PlayerControl::Effect_JumpDust);
  r.Op("Effect_Landing", &PlayerControl::Effect_Landing);
  r.Op("Hit_Damage", &PlayerControl::Hit_Damage);
  r.Op("Damage_Effect", &PlayerControl::Damage_Effect);
  r.Op("Trigger_Fall", &PlayerControl::Trigger_Fall);
  r.Op("Put_Back", &PlayerControl::Put_Back);
}
