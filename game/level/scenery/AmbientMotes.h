// Life in the air of a level, drawn behind the play: fireflies that wander and glow, leaves
// that fall and sway, stars that twinkle. The motes are children of this object, in its
// local space. With `_Follow` set (the camera), a mote that falls more than `HalfWidth`
// behind the followed object's x moves the same distance ahead of it, so the motes never
// run out however long the level; `HalfWidth` must be wider than the half view at `Depth`,
// or a mote would jump inside the view. Without `_Follow` (a rig riding the camera, such as
// stars) they stay where they were placed.
//
// The motes draw from their own seeded random numbers, never the game's: a level plays the
// same with them or without them, and recorded clears stay valid.
#pragma once

#include <random>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

class AmbientMotes : public eng::Component {
 public:
  enum class MoteKind { Wander, Fall, Twinkle };

  MoteKind Kind = MoteKind::Wander;
  eng::Handle<eng::GameObject> _Follow;  // the camera; empty: the motes stay put
  std::vector<std::string> Sprites;      // one is drawn for each mote
  int Count = 20;                        // at most kMaxCount
  float HalfWidth = 26;                  // world units either side of the followed x
  eng::Vec2 Height{1, 8};                // lowest and highest local y
  float Depth = 2;                       // local z of every mote
  float Speed = 0.5f;                    // wander reach or fall speed, units per second
  float Drift = 0;                       // sideways speed, units per second (wind; - is left)
  eng::Vec2 Scale{0.8f, 1.2f};           // size range, times the art's own
  eng::Color Color{1, 1, 1, 1};          // tint; alpha is the brightest a mote gets
  int SortingOrder = -8;                 // behind the ground (0) and everyone on it
  int Seed = 1;

  static constexpr int kMaxCount = 400;

  void Start() override;
  void Update() override;

  // The motes made at Start, for tests.
  std::vector<eng::GameObject*> Motes() const;

 private:
  struct Mote {
    eng::Handle<eng::GameObject> object;
    eng::Vec3 base;   // where it wanders around, or falls from
    float phase[3];   // seconds
    float rate[3];    // radians per second
    float size;
  };
  void Place(Mote& m, float t);
  std::vector<Mote> motes_;
  std::mt19937 random_;
  float time_ = 0;
};
