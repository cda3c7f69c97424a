/*
 * Creates a set of sprite children at start and moves them every frame. Each mote keeps a base
 * point plus random phases and rates; `Update` shifts and wraps the base, then `Place` adds the
 * sway, glow, tilt and size for the current time. The sway is never written back to the base, so
 * it cannot build up.
 */
#include "game/level/scenery/AmbientMotes.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Api.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/SpriteRenderer.h"

GL_REFLECT(AmbientMotes) {
  r.EnumField("Kind", &AmbientMotes::Kind,
              {{"Wander", AmbientMotes::MoteKind::Wander},
               {"Fall", AmbientMotes::MoteKind::Fall},
               {"Twinkle", AmbientMotes::MoteKind::Twinkle}});
  r.Field("_Follow", &AmbientMotes::_Follow);
  r.Field("Sprites", &AmbientMotes::Sprites);
  r.Field("Count", &AmbientMotes::Count);
  r.Field("HalfWidth", &AmbientMotes::HalfWidth);
  r.Field("Height", &AmbientMotes::Height);
  r.Field("Depth", &AmbientMotes::Depth);
  r.Field("Speed", &AmbientMotes::Speed);
  r.Field("Drift", &AmbientMotes::Drift);
  r.Field("Scale", &AmbientMotes::Scale);
  r.Field("Color", &AmbientMotes::Color);
  r.Field("SortingOrder", &AmbientMotes::SortingOrder);
  r.Field("Seed", &AmbientMotes::Seed);
}

namespace {
constexpr float kTwoPi = 6.2831853f;

// An empty or reversed range gives `a` and uses up no random number; the standard distribution
// requires a <= b.
float Draw(std::mt19937& gen, float a, float b) {
  if (b <= a) return a;
  return std::uniform_real_distribution<float>(a, b)(gen);
}
}  // namespace

void AmbientMotes::Start() {
  random_.seed(static_cast<std::mt19937::result_type>(Seed));
  if (Sprites.empty()) {
    eng::Log::Error("AmbientMotes \"" + transform().Path() + "\": Sprites is empty; nothing drawn");
    return;
  }
  const int count = std::clamp(Count, 0, kMaxCount);
  // Spread over the followed span from the start, so the first view is already full.
  float centre = 0;
  // Puts the followed x in this object's space by subtraction alone, which holds while this object
  // is neither rotated nor scaled: followed at 30, this at 10, centre 20.
  if (_Follow) centre = _Follow->transform().Position().x - transform().Position().x;
  for (int i = 0; i < count; ++i) {
    eng::GameObject* o = eng::CreateObject("Mote_" + std::to_string(i), &transform());
    auto* sprite = o->AddComponent<eng::SpriteRenderer>();
    const int pick = std::uniform_int_distribution<int>(0, static_cast<int>(Sprites.size()) - 1)(random_);
    sprite->SetSprite(Sprites[static_cast<size_t>(pick)]);
    sprite->SetSortingOrder(SortingOrder);
    sprite->SetColor(Color);
    Mote m;
    m.object = o;
    // The order of draws is part of the layout: adding or moving one changes every later value for
    // the same `Seed`. Braces evaluate left to right, so x is drawn before y.
    m.base = {centre + Draw(random_, -HalfWidth, HalfWidth), Draw(random_, Height.x, Height.y), Depth};
    for (int k = 0; k < 3; ++k) {
      m.phase[k] = Draw(random_, 0, kTwoPi);
      m.rate[k] = Draw(random_, 0.5f, 1.3f);
    }
    m.size = Draw(random_, Scale.x, Scale.y);
    // Placed at time 0 so that it already has its position and glow before the first `Update`.
    Place(m, 0);
    motes_.push_back(m);
  }
}

void AmbientMotes::Update() {
  const float dt = eng::Time::Delta();
  time_ += dt;
  float centre = 0;
  if (_Follow) centre = _Follow->transform().Position().x - transform().Position().x;
  for (Mote& m : motes_) {
    if (!m.object) continue;
    if (Kind == MoteKind::Fall) {
      // The wrap below adds the whole height instead of setting the top, which keeps the
      // overshoot: with heights 1 to 8, a mote at 0.9 goes to 7.9.
      m.base.y -= Speed * dt;
      // Landed (behind the ground, out of sight): it starts again from the top.
      if (m.base.y < Height.x) m.base.y += Height.y - Height.x;
    }
    m.base.x += Drift * dt;
    if (_Follow) {
      // With the centre at 50 and `HalfWidth` 26, a mote at 23.5 moves to 75.5, just inside the
      // far edge at 76.
      if (m.base.x < centre - HalfWidth) m.base.x += 2 * HalfWidth;
      else if (m.base.x > centre + HalfWidth) m.base.x -= 2 * HalfWidth;
    }
    Place(m, time_);
  }
}

void AmbientMotes::Place(Mote& m, float t) {
  eng::Transform& tr = m.object->transform();
  auto wave = [&](int k) { return std::sin(t * m.rate[k] + m.phase[k]); };
  eng::Vec3 p = m.base;
  float glow = 1;
  float angle = 0;
  switch (Kind) {
    case MoteKind::Wander:
      // A slow loop about its spot, and a glow that comes and goes.
      p.x += wave(0) * Speed * 1.6f;
      p.y += wave(1) * Speed;
      // The wave is brought from -1..1 to 0..1 first, so the glow runs from 0.25 to 1 and never
      // goes out fully.
      glow = 0.25f + 0.75f * (0.5f + 0.5f * wave(2));
      break;
    case MoteKind::Fall:
      // A leaf sways from side to side as it falls, tipping with each swing.
      p.x += wave(0) * 0.6f;
      // The main tilt shares its wave with the sway, so both turn together; the second wave
      // loosens the rhythm, within 45 degrees either way in total.
      angle = wave(0) * 35 + wave(1) * 10;
      break;
    case MoteKind::Twinkle:
      glow = 0.45f + 0.55f * (0.5f + 0.5f * wave(2));
      break;
  }
  tr.SetLocalPosition(p);
  tr.SetLocalEuler({0, 0, angle});
  // Glowing motes swell slightly as they brighten: a glow of 0.25 gives about 0.89 of `size`, full
  // glow gives all of it.
  const float s = m.size * (Kind == MoteKind::Fall ? 1.0f : 0.85f + 0.15f * glow);
  tr.SetLocalScale({s, s, 1});
  if (auto* sprite = m.object->GetComponent<eng::SpriteRenderer>()) {
    eng::Color c = Color;
    // Starts from `Color` each time; multiplying the sprite's current alpha instead would fade it
    // away over the frames.
    c.a *= glow;
    sprite->SetColor(c);
  }
}

std::vector<eng::GameObject*> AmbientMotes::Motes() const {
  std::vector<eng::GameObject*> out;
  for (const Mote& m : motes_)
    if (m.object) out.push_back(m.object.Get());
  return out;
}
