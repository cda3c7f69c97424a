// A stretch of the level in the dark: a veil over the world with a soft light around the
// girl, so what is near her (the next edge, an enemy's tell) still reads and the rest does
// not. The veil is this object's sprites (a light picture, clear in its middle, and plain
// dark panels around it); it rides with her and fades in over `Edge` units as she runs into
// [From_X, To_X] and out again past it. It is keyed to where she is, not to a trigger, so a
// put-back at a checkpoint before or inside the stretch shows the right darkness at once.
//
// Scene fields: "_Target" (the girl; empty: the level's PlayerControl), "From_X", "To_X"
// (world x), "Edge" (units of fade at each end), "Darkness" (the veil's alpha at its darkest).
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"

class DarkStretch : public eng::Component {
 public:
  eng::Handle<eng::GameObject> _Target;
  float From_X = 0;
  float To_X = 0;
  float Edge = 6;
  float Darkness = 0.86f;

  void Start() override;
  void LateUpdate() override;

  // The veil's alpha for the girl at world x.
  float DarknessAt(float x) const;

 private:
  eng::GameObject* Target();
  std::vector<eng::Handle<eng::SpriteRenderer>> sprites_;
  bool shown_ = true;
};
