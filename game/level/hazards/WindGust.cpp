#include "game/level/hazards/WindGust.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Api.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/SpriteRenderer.h"
#include "game/foundation/Sound_Manager.h"
#include "game/player/PlayerControl.h"

GL_REFLECT(WindGust) {
  r.Field("Push", &WindGust::Push);
  r.Field("Calm_Time", &WindGust::Calm_Time);
  r.Field("Warn_Time", &WindGust::Warn_Time);
  r.Field("Gust_Time", &WindGust::Gust_Time);
}

namespace {
// The band around her the motes are carried through: past both edges of the widest view (at
// 19.5:9 with the wide camera it reaches about 9 units behind her and 21 ahead), so one
// leaving on the left comes back unseen on the right.
constexpr float kBehind = 12, kAhead = 26;

float Fract(float v) { return v - std::floor(v); }
}  // namespace

void WindGust::Start() {
  for (eng::Transform* child : transform().Children()) {
    eng::GameObject& o = child->gameObject();
    const bool leaf = o.Name().rfind("Leaf", 0) == 0;
    if (!leaf && o.Name().rfind("Streak", 0) != 0) continue;
    Mote m;
    m.obj = eng::Handle<eng::GameObject>(&o);
    m.sprite = o.GetComponent<eng::SpriteRenderer>();
    m.leaf = leaf;
    m.seed = Fract(0.618034f * static_cast<float>(motes_.size() + 1));
    m.x = -kBehind + (kBehind + kAhead) * m.seed;
    m.y = Fract(m.seed * 7.31f + 0.2f);
    motes_.push_back(m);
    o.SetActive(false);
  }
}

PlayerControl* WindGust::Girl() const {
  if (!girl_) {
    PlayerControl* ctrl = eng::FindObjectOfType<PlayerControl>();
    if (!ctrl) return nullptr;
    girl_ = eng::Handle<eng::GameObject>(&ctrl->gameObject());
  }
  return girl_->GetComponent<PlayerControl>();
}

bool WindGust::Inside(const PlayerControl& girl) const {
  const auto* box = gameObject().GetComponent<eng::BoxCollider2D>();
  if (!box) return false;
  const eng::Vec3 c = transform().Position();
  const eng::Vec3 s = transform().LossyScale();
  const eng::Vec2 half{box->Size().x * s.x / 2, box->Size().y * s.y / 2};
  const eng::Vec3 p = girl.transform().Position();
  const float cx = c.x + box->Offset().x * s.x, cy = c.y + box->Offset().y * s.y;
  return std::fabs(p.x - cx) <= half.x && std::fabs(p.y - cy) <= half.y;
}

WindGust::Phase WindGust::State() const {
  if (!inside_) return Phase::Still;
  const float beat = std::fmod(clock_, Calm_Time + Gust_Time);
  if (beat >= Calm_Time) return Phase::Gust;
  return beat >= Calm_Time - Warn_Time ? Phase::Warning : Phase::Calm;
}

float WindGust::Strength() const {
  const float beat = std::fmod(clock_, Calm_Time + Gust_Time);
  switch (State()) {
    case Phase::Warning: return 0.35f * (beat - (Calm_Time - Warn_Time)) / std::max(0.01f, Warn_Time);
    case Phase::Gust: return std::min(1.0f, 0.35f + (beat - Calm_Time) / 0.15f);
    default: return 0;
  }
}

void WindGust::Release() {
  PlayerControl* girl = Girl();
  // A banana's boost returns her cap to its base by itself; otherwise the cap goes back here.
  if (girl && lowered_ && !girl->MaxSpeedTween().Active()) girl->maxSpeed = girl->BaseMaxSpeed();
  lowered_ = false;
}

void WindGust::OnDisable() { Release(); }

void WindGust::FixedUpdate() {
  PlayerControl* girl = Girl();
  if (!girl) return;
  const bool now = Inside(*girl);
  if (now && !inside_) clock_ = 0;  // every entry starts the beat from a calm
  inside_ = now;
  if (!inside_) {
    Release();
    return;
  }
  const Phase before = State();
  clock_ += eng::Time::FixedDelta();
  const Phase phase = State();
  if (phase == Phase::Gust && before != Phase::Gust)
    if (Sound_Manager* sound = Sound_Manager::In()) sound->Play("Whoosh");
  if (phase != Phase::Gust) {
    Release();
    return;
  }
  if (girl->MaxSpeedTween().Active()) {
    lowered_ = false;  // the boost owns her cap until it runs out
    return;
  }
  girl->maxSpeed = std::max(0.5f, girl->BaseMaxSpeed() - Push);
  lowered_ = true;
}

void WindGust::Update() {
  PlayerControl* girl = Girl();
  if (!girl || motes_.empty()) return;
  const float dt = eng::Time::Delta();
  // What shows eases after the wind itself, so streaks and leaves fade out at the area's end
  // (or a fall out of it) instead of vanishing at once.
  const float ease = std::min(1.0f, dt * 5.0f);
  shownGust_ += (Strength() - shownGust_) * ease;
  presence_ += ((inside_ ? 1.0f : 0.0f) - presence_) * ease;
  const float s = shownGust_;
  const auto* box = gameObject().GetComponent<eng::BoxCollider2D>();
  const eng::Vec3 c = transform().Position();
  const float bottom = c.y + (box ? box->Offset().y - box->Size().y / 2 : -4);
  const float height = box ? box->Size().y : 8;
  const eng::Vec3 her = girl->transform().Position();
  const float t = static_cast<float>(eng::Time::Now());
  for (Mote& m : motes_) {
    if (!m.obj) continue;
    const bool shown = presence_ > 0.02f && (m.leaf || s > 0.02f);
    if (m.obj->ActiveSelf() != shown) m.obj->SetActive(shown);
    if (!shown) continue;
    // Carried left against her run: streaks race, leaves drift in the calm and fly in a gust.
    const float speed = m.leaf ? 1.5f + 13.0f * s : 14.0f + 22.0f * s;
    if (!m.placed) {
      m.x += her.x;
      m.placed = true;
    }
    m.x -= speed * dt;
    // Motes she leaves behind come back ahead of her, out of view.
    if (m.x < her.x - kBehind) m.x += kBehind + kAhead;
    if (m.x > her.x + kAhead) m.x -= kBehind + kAhead;
    // Kept below the HUD's top row: from just over the ground to a jump's height.
    float y = bottom + 1.2f + std::max(1.0f, height - 5.0f) * m.y;
    if (m.leaf) y += 0.5f * std::sin(t * (1.7f + m.seed) + m.seed * 6.28f) - 1.5f * s * m.seed;
    // Never down in the ground: the area starts a unit under its top.
    y = std::max(y, bottom + 1.3f);
    m.obj->transform().SetPosition({m.x, y, m.obj->transform().Position().z});
    if (m.leaf) {
      const float spin = (80.0f + 500.0f * s) * (m.seed > 0.5f ? 1.0f : -1.0f);
      eng::Vec3 e = m.obj->transform().LocalEuler();
      e.z = std::fmod(e.z + spin * dt, 360.0f);
      m.obj->transform().SetLocalEuler(e);
    }
    if (m.sprite) {
      eng::Color col = m.sprite->GetColor();
      col.a = presence_ * (m.leaf ? 0.95f : 0.9f * std::min(1.0f, s * 1.4f));
      m.sprite->SetColor(col);
      // Streaks stretch with the wind.
      if (!m.leaf) m.obj->transform().SetLocalScale({0.6f + 0.8f * s, 1, 1});
    }
  }
}
