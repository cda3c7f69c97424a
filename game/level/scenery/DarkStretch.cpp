/*
 * Start gathers the sprites under this object and runs one update at once, so the veil is right
 * before the first regular pass. Each late frame then turns the girl's x into an alpha, moves the
 * veil onto her while it shows, and applies that alpha to the sprites.
 */
#include "game/level/scenery/DarkStretch.h"

#include <algorithm>

#include "engine/core/Api.h"
#include "engine/reflect/Reflect.h"
#include "game/player/PlayerControl.h"

GL_REFLECT(DarkStretch) {
  r.Field("_Target", &DarkStretch::_Target);
  r.Field("From_X", &DarkStretch::From_X);
  r.Field("To_X", &DarkStretch::To_X);
  r.Field("Edge", &DarkStretch::Edge);
  r.Field("Darkness", &DarkStretch::Darkness);
}

void DarkStretch::Start() {
  for (eng::SpriteRenderer* s : gameObject().GetComponentsInChildren<eng::SpriteRenderer>(true))
    sprites_.emplace_back(s);
  LateUpdate();
}

eng::GameObject* DarkStretch::Target() {
  if (!_Target) {
    if (PlayerControl* girl = eng::FindObjectOfType<PlayerControl>()) _Target = eng::Handle<eng::GameObject>(&girl->gameObject());
  }
  return _Target.Get();
}

// With From_X 0, To_X 100, Edge 6 and Darkness 0.86, x = 3 gives 0.43. A stretch shorter than two
// edges never reaches full darkness. An empty or reversed range gives 0.
float DarkStretch::DarknessAt(float x) const {
  if (To_X <= From_X) return 0;
  // The floor keeps the division below away from zero when Edge is 0.
  const float edge = std::max(Edge, 0.01f);
  // Rises over the first `edge` units inside the stretch and falls over the last.
  const float in = std::min(x - From_X, To_X - x) / edge;
  return Darkness * std::clamp(in, 0.0f, 1.0f);
}

void DarkStretch::LateUpdate() {
  eng::GameObject* girl = Target();
  if (!girl) return;
  const eng::Vec3 at = girl->transform().Position();
  const float a = DarknessAt(at.x);
  // Nothing to draw outside the stretch: the panels are the size of several screens.
  const bool show = a > 0.001f;
  if (show) transform().SetPosition({at.x, at.y, transform().Position().z});
  for (auto& s : sprites_) {
    if (!s) continue;
    // Sprites are switched only when visibility changes; shown_ begins true, so a start outside
    // the stretch hides them on the first pass.
    if (show != shown_) s->SetEnabled(show);
    if (show) s->SetAlpha(a);
  }
  shown_ = show;
}
