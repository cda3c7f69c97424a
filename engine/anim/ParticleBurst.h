// A one-shot burst of sprite particles: Play() throws Count particles from the object's
// world position in random directions; each flies under gravity for Lifetime seconds while
// its colour and size fade from the start values to the end values. Particles live in the
// world (they do not follow the object afterwards) and are drawn by the renderer as world
// quads (WorldQuads.h). Hiding the object or destroying the component removes them.
#pragma once

#include <random>
#include <string>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/render/WorldQuads.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class ParticleBurst : public Component {
 public:
  struct Particle {
    Vec3 position;  // world units
    Vec2 velocity;  // world units per second
    float age = 0;  // seconds
  };

  // Configured fields (scene data).
  int Count = 12;                  // particles per Play, at most kMaxCount
  float Lifetime = 0.6f;           // seconds each particle lives
  float SpeedMin = 1, SpeedMax = 3;  // launch speed range, world units per second
  float AngleMin = 0, AngleMax = 360;  // launch direction range, degrees counter-clockwise from +x
  float Gravity = 0;               // world units per second squared, pulling towards -y
  float SizeStart = 0.3f, SizeEnd = 0.3f;  // world units
  Color ColorStart{1, 1, 1, 1};
  Color ColorEnd{1, 1, 1, 0};
  std::string Sprite;              // art resource path; empty: plain squares
  int SortingOrder = 0;
  bool PlayOnStart = false;        // one burst before the object's first frame
  AnimUpdateMode UpdateMode = AnimUpdateMode::Normal;
  int Seed = 1;                    // draws are the burst's own, never the game's random source

  static constexpr int kMaxCount = 1000;

  // Emits a burst now (adds to particles still flying). Ignored while hidden or disabled.
  void Play();
  // Removes every particle at once.
  void Stop() { particles_.clear(); }
  bool IsAlive() const { return !particles_.empty(); }
  const std::vector<Particle>& Particles() const { return particles_; }

  // The "Play_Burst" operation for event lists and clip events.
  void Play_Burst() { Play(); }

  void Awake() override;
  void Start() override;
  void OnDisable() override { Stop(); }

  // Moves and ages the particles by `dt` seconds; called by the AnimationSystem.
  void Advance(float dt);
  // Appends one quad per live particle, oldest first.
  void CollectQuads(std::vector<WorldQuad>& out) const;

 private:
  std::vector<Particle> particles_;
  std::mt19937 random_;
};

}  // namespace eng
