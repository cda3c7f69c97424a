#include "game/player/Player_Shout.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/SpriteRenderer.h"
#include "game/play/Play_Manager.h"

namespace {

eng::SpriteRenderer* RingOf(eng::GameObject& shout) {
  eng::Transform* t = shout.transform().Find("Ring");
  return t ? t->gameObject().GetComponent<eng::SpriteRenderer>() : nullptr;
}

}  // namespace

void Player_Shout::Awake() { SetOut(false); }

void Player_Shout::SetOut(bool on) {
  for (eng::Collider2D* c : gameObject().GetComponents<eng::Collider2D>()) c->SetEnabled(on);
  if (eng::SpriteRenderer* ring = RingOf(gameObject())) ring->SetEnabled(on);
}

bool Player_Shout::Shout() {
  if (out_ > 0 || rest_ > 0) return false;
  out_ = std::max(Active_Time, 0.01f);
  SetOut(true);
  Update();
  return true;
}

void Player_Shout::Update() {
  const float dt = eng::Time::Delta();
  if (out_ > 0) {
    out_ -= dt;
    if (out_ <= 0) {
      out_ = 0;
      rest_ = Cool_Time;
      SetOut(false);
      return;
    }
    // The ring stands at the area's edge from the first frame, so its reach reads at once,
    // and swells a little past it as it fades out.
    if (eng::SpriteRenderer* ring = RingOf(gameObject())) {
      const float u = 1.0f - out_ / std::max(Active_Time, 0.01f);
      const float s = 1.0f + 0.08f * u;
      ring->transform().SetLocalScale({s, s, 1});
      ring->SetAlpha(0.9f * (1.0f - u * u));
    }
  } else if (rest_ > 0) {
    rest_ = std::max(0.0f, rest_ - dt);
  }
}

void Player_Shout::OnTriggerEnter2D(eng::Collider2D& other) {
  if (out_ <= 0) return;
  // The director decides by tag; the shout itself hears everything.
  if (Play_Manager* director = Play_Manager::In()) director->Shout_Hit(&other.gameObject());
}

GL_REFLECT(Player_Shout) {
  r.Field("Active_Time", &Player_Shout::Active_Time);
  r.Field("Cool_Time", &Player_Shout::Cool_Time);
  r.Op("Shout", &Player_Shout::Shout);
}
