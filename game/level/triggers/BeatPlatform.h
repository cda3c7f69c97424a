// A platform on the level's beat: solid for `On_Time` of every `Period` seconds and, the rest
// of the beat, only a faint outline that does not hold her. It blinks for its last
// `Warn_Time` before it goes. Platforms of one stretch share `Start_X`: when she crosses it
// running on, each one's beat starts over, so however she got there (a put-back, a slow
// approach) the next platform lights as she leaves the last, `Delay` seconds after the
// crossing. A player learns the beat from the outlines ahead and jumps for a platform that is
// not there yet.
//
// Each lights with a soft tock (`Sound`) when she is within `Hear_Within` units of it, so the
// beat can be heard as well as seen.
//
// Scene fields: "_Target" (the girl; empty: the level's PlayerControl), "Start_X", "Delay",
// "Period", "On_Time", "Warn_Time" (seconds), "Ghost_Alpha" (the outline's alpha), "Sound"
// (a clip name; empty: silent), "Hear_Within" (world units).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"

class BeatPlatform : public eng::Component {
 public:
  eng::Handle<eng::GameObject> _Target;
  float Start_X = 0;
  float Delay = 0;
  float Period = 3;
  float On_Time = 1.8f;
  float Warn_Time = 0.45f;
  float Ghost_Alpha = 0.28f;
  std::string Sound = "Beat";
  float Hear_Within = 14;

  void Start() override;
  void Update() override;

  bool Solid() const { return solid_; }
  // Seconds into its beat, from 0 (it lights) to Period.
  float Phase() const;

 private:
  eng::GameObject* Target();
  void Show(bool quiet = false);
  std::vector<eng::Handle<eng::Collider2D>> colliders_;
  std::vector<eng::Handle<eng::SpriteRenderer>> sprites_;
  float clock_ = 0;
  float lastX_ = 0;
  bool seen_ = false;
  bool solid_ = true;
};
