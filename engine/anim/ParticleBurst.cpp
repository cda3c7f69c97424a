/*
 * Throws short-lived particles and exposes them as quads. Play appends to particles_, so bursts
 * can overlap; Advance moves and ages them and removes the expired ones, and CollectQuads derives
 * size and color from age without changing anything.
 */
#include "engine/anim/ParticleBurst.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"

namespace eng {

GL_REFLECT(ParticleBurst) {
  r.Field("Count", &ParticleBurst::Count);
  r.Field("Lifetime", &ParticleBurst::Lifetime);
  r.Field("SpeedMin", &ParticleBurst::SpeedMin);
  r.Field("SpeedMax", &ParticleBurst::SpeedMax);
  r.Field("AngleMin", &ParticleBurst::AngleMin);
  r.Field("AngleMax", &ParticleBurst::AngleMax);
  r.Field("Gravity", &ParticleBurst::Gravity);
  r.Field("SizeStart", &ParticleBurst::SizeStart);
  r.Field("SizeEnd", &ParticleBurst::SizeEnd);
  r.Field("ColorStart", &ParticleBurst::ColorStart);
  r.Field("ColorEnd", &ParticleBurst::ColorEnd);
  r.Field("Sprite", &ParticleBurst::Sprite);
  r.Field("SortingOrder", &ParticleBurst::SortingOrder);
  r.Field("PlayOnStart", &ParticleBurst::PlayOnStart);
  r.EnumField("UpdateMode", &ParticleBurst::UpdateMode,
              {{"Normal", AnimUpdateMode::Normal}, {"UnscaledTime", AnimUpdateMode::UnscaledTime}});
  r.Field("Seed", &ParticleBurst::Seed);
  r.Op("Play_Burst", &ParticleBurst::Play_Burst);
}

namespace {
float Draw(std::mt19937& gen, float a, float b) {
  // An empty or reversed range gives its lower bound and draws no random number; the distribution
  // requires a <= b.
  if (b <= a) return a;
  return std::uniform_real_distribution<float>(a, b)(gen);
}
}  // namespace

void ParticleBurst::Awake() {
  // Seeding happens once, on waking, so successive bursts differ while the same Seed and settings
  // repeat the same series.
  random_.seed(static_cast<std::mt19937::result_type>(Seed));
  AnimationSystem::Get().Track(*this);
}

void ParticleBurst::Start() {
  if (PlayOnStart) Play();
}

void ParticleBurst::Play() {
  if (!IsActiveAndEnabled() || Lifetime <= 0) return;
  int count = std::max(0, Count);
  if (count > kMaxCount) {
    Log::Error("ParticleBurst on " + transform().Path() + ": Count " + std::to_string(count) + " is above " +
               std::to_string(kMaxCount) + "; " + std::to_string(kMaxCount) + " are thrown");
    count = kMaxCount;
  }
  // Particles start from the world position at the moment of the throw and do not follow the
  // object afterwards.
  const Vec3 origin = transform().Position();
  particles_.reserve(particles_.size() + static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const float angle = Draw(random_, AngleMin, AngleMax) * kDeg2Rad;
    const float speed = Draw(random_, SpeedMin, SpeedMax);
    particles_.push_back({origin, {std::cos(angle) * speed, std::sin(angle) * speed}, 0});
  }
}

void ParticleBurst::Advance(float dt) {
  if (particles_.empty() || !IsActiveAndEnabled() || dt <= 0) return;
  for (Particle& p : particles_) {
    p.age += dt;
    // Velocity changes before position: with Gravity 10, dt 0.1 and no vertical speed, it becomes
    // -1 and the particle drops 0.1 in this step.
    p.velocity.y -= Gravity * dt;
    p.position += Vec3(p.velocity * dt);
  }
  // Lifetime is read on each update, so changing it also affects particles already in flight.
  const float life = Lifetime;
  std::erase_if(particles_, [life](const Particle& p) { return p.age >= life; });
}

void ParticleBurst::CollectQuads(std::vector<WorldQuad>& out) const {
  if (Lifetime <= 0) return;
  for (const Particle& p : particles_) {
    // The early return above avoids dividing by zero, and the clamp covers a Lifetime shortened
    // since the last update. Age 0.5 of 2 gives 0.25, so a size going from 4 to 0 is 3.
    const float u = Clamp01(p.age / Lifetime);
    const float size = Lerp(SizeStart, SizeEnd, u);
    out.push_back({Sprite, p.position, {size, size}, 0, Lerp(ColorStart, ColorEnd, u), SortingOrder});
  }
}

}  // namespace eng
