/*
 * Runs a platform through four phases: waiting, shaking, falling and gone. A landing starts the
 * shake, `Update` times the phases and watches for her return, and `FixedUpdate` drives the drop
 * and ends it by depth. Phase changes go through `Enter`, which restarts the shared clock and puts
 * the body, colliders and pictures into the state the new phase needs.
 */
#include "game/level/platforms/FallingPlatform.h"

#include <cmath>

#include "engine/core/Api.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/SpriteRenderer.h"
#include "game/foundation/Sound_Manager.h"
#include "game/foundation/Tags.h"
#include "game/player/PlayerControl.h"

GL_REFLECT(FallingPlatform) {
  r.Field("Shake_Time", &FallingPlatform::Shake_Time);
  r.Field("Shake_Amount", &FallingPlatform::Shake_Amount);
  r.Field("Fall_Gravity", &FallingPlatform::Fall_Gravity);
  r.Field("Fall_Depth", &FallingPlatform::Fall_Depth);
  r.Field("Return_Time", &FallingPlatform::Return_Time);
  r.Field("Behind", &FallingPlatform::Behind);
  r.Field("_Sprite", &FallingPlatform::_Sprite);
}

namespace {
constexpr float kFadeIn = 0.4f;  // the return, so it does not pop into being
}

// Both resting places are taken before anything moves; later resets and the drop depth are
// measured from them.
void FallingPlatform::Awake() {
  home_ = transform().Position();
  if (_Sprite) spriteHome_ = _Sprite->transform().LocalPosition();
}

eng::Rigidbody2D* FallingPlatform::Body() const { return gameObject().GetComponent<eng::Rigidbody2D>(); }

// With the platform at x = 20 and `Behind` at 4, she must be left of 16 with `grounded` at 0. Her
// object is looked up once and kept in `girl_`; with no girl found the answer is false.
bool FallingPlatform::SheIsBack() const {
  if (!girl_) {
    PlayerControl* ctrl = eng::FindObjectOfType<PlayerControl>();
    if (!ctrl) return false;
    girl_ = eng::Handle<eng::GameObject>(&ctrl->gameObject());
  }
  const PlayerControl* ctrl = girl_->GetComponent<PlayerControl>();
  return ctrl && ctrl->grounded == 0 && girl_->transform().Position().x < home_.x - Behind;
}

void FallingPlatform::OnCollisionEnter2D(const eng::Collision2D& contact) {
  if (phase_ != Phase::Waiting || !contact.collider) return;
  if (!contact.collider->gameObject().CompareTag(Tags::Player)) return;
  // Only her feet on its top start it: the normal points from her towards the platform.
  // A bump from below or a brush against its end leaves it standing.
  if (contact.normal.y > -0.5f) return;
  Enter(Phase::Shaking);
}

void FallingPlatform::Enter(Phase p) {
  const Phase from = phase_;
  phase_ = p;
  clock_ = 0;
  // Each drop starts from rest; otherwise a second one would begin at the speed the last one
  // reached.
  if (p == Phase::Falling) fallSpeed_ = 0;
  if (p == Phase::Gone) {
    // `FixedUpdate` stops setting the velocity once the phase is no longer Falling, so the body
    // must be halted here or it would keep sinking.
    if (eng::Rigidbody2D* body = Body()) body->SetVelocity({0, 0});
    SetShown(false, 0);
  }
  // A shake that is called off never moved or hid the body, so only the pictures need to go back.
  // After a fall the platform goes home with its colliders on at once, while its pictures start at
  // alpha 0.
  if (p == Phase::Waiting && from != Phase::Shaking) {
    transform().SetPosition(home_);
    SetShown(true, 0);
    fading_ = true;
  }
  if (_Sprite && p != Phase::Shaking) _Sprite->transform().SetLocalPosition(spriteHome_);
}

void FallingPlatform::SetShown(bool on, float alpha) {
  for (eng::Collider2D* c : gameObject().GetComponents<eng::Collider2D>()) c->SetEnabled(on);
  if (!_Sprite) return;
  _Sprite->SetActive(on);
  for (eng::SpriteRenderer* s : _Sprite->GetComponentsInChildren<eng::SpriteRenderer>()) {
    eng::Color c = s->GetColor();
    c.a = alpha;
    s->SetColor(c);
  }
}

void FallingPlatform::Update() {
  clock_ += eng::Time::Delta();
  switch (phase_) {
    case Phase::Shaking: {
      if (_Sprite) {
        // A quick, uneven tremble that grows towards the drop: read at a glance as "it goes".
        const float grow = 0.5f + 0.5f * std::min(1.0f, clock_ / Shake_Time);
        // The sideways and vertical swings run at different rates, so they do not trace one
        // repeated line. With the default 0.07 the sideways reach grows from 0.035 to 0.07, and
        // the vertical reach is half of that.
        const float dx = Shake_Amount * grow * std::sin(clock_ * 71.0f);
        const float dy = 0.5f * Shake_Amount * grow * std::sin(clock_ * 53.0f + 1.3f);
        _Sprite->transform().SetLocalPosition(spriteHome_ + eng::Vec3{dx, dy, 0});
      }
      // Tested before the timer, so her return wins even in the frame where the shake would have
      // ended.
      if (SheIsBack()) {
        Enter(Phase::Waiting);
        break;
      }
      if (clock_ >= Shake_Time) {
        Enter(Phase::Falling);
        if (Sound_Manager* sound = Sound_Manager::In()) sound->Play("Woosh_Quick");
      }
      break;
    }
    case Phase::Gone:
      if (clock_ >= Return_Time || SheIsBack()) Enter(Phase::Waiting);
      break;
    case Phase::Waiting:
      if (_Sprite && fading_) {
        // Decided before the alpha is written: the frame that passes 0.4 s still sets full alpha,
        // and later frames leave the colours alone.
        fading_ = clock_ < kFadeIn;
        const float a = std::min(1.0f, clock_ / kFadeIn);
        for (eng::SpriteRenderer* s : _Sprite->GetComponentsInChildren<eng::SpriteRenderer>()) {
          eng::Color c = s->GetColor();
          c.a = a;
          s->SetColor(c);
        }
      }
      break;
    case Phase::Falling:
      if (SheIsBack()) {
        // `Enter` halts the body only for Gone, so it is stopped here before being put back.
        if (eng::Rigidbody2D* body = Body()) body->SetVelocity({0, 0});
        Enter(Phase::Waiting);
      }
      break;
  }
}

void FallingPlatform::FixedUpdate() {
  if (phase_ != Phase::Falling) return;
  eng::Rigidbody2D* body = Body();
  // The default gravity of 14 gives 14 units/s after one second and covers the default depth of 14
  // in about 1.4 s.
  fallSpeed_ += Fall_Gravity * eng::Time::FixedDelta();
  if (body) body->SetVelocity({0, -fallSpeed_});
  if (home_.y - transform().Position().y >= Fall_Depth) Enter(Phase::Gone);
}
