/*
 * Each update advances a private clock, restarts it if the girl has just crossed Start_X to the
 * right, and lets Show turn the clock into a phase. The phase decides whether the colliders hold,
 * how opaque the sprites are and when the sound plays.
 */
#include "game/level/triggers/BeatPlatform.h"

#include <cmath>

#include "engine/core/Api.h"
#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"
#include "game/foundation/SceneHelpers.h"
#include "game/player/PlayerControl.h"

GL_REFLECT(BeatPlatform) {
  r.Field("_Target", &BeatPlatform::_Target);
  r.Field("Start_X", &BeatPlatform::Start_X);
  r.Field("Delay", &BeatPlatform::Delay);
  r.Field("Period", &BeatPlatform::Period);
  r.Field("On_Time", &BeatPlatform::On_Time);
  r.Field("Warn_Time", &BeatPlatform::Warn_Time);
  r.Field("Ghost_Alpha", &BeatPlatform::Ghost_Alpha);
  r.Field("Sound", &BeatPlatform::Sound);
  r.Field("Hear_Within", &BeatPlatform::Hear_Within);
}

void BeatPlatform::Start() {
  // Trigger colliders are left out, so the beat never switches them.
  for (eng::Collider2D* c : gameObject().GetComponentsInChildren<eng::Collider2D>(true))
    if (!c->IsTrigger()) colliders_.emplace_back(c);
  for (eng::SpriteRenderer* s : gameObject().GetComponentsInChildren<eng::SpriteRenderer>(true)) sprites_.emplace_back(s);
  solid_ = true;
  // Quiet, so setting up the first state makes no sound.
  Show(true);
}

eng::GameObject* BeatPlatform::Target() {
  if (!_Target) {
    if (PlayerControl* girl = eng::FindObjectOfType<PlayerControl>()) _Target = eng::Handle<eng::GameObject>(&girl->gameObject());
  }
  return _Target.Get();
}

// fmod keeps the sign of a negative input, hence the wrap: with clock 0, Delay 1 and Period 3, -1
// becomes 2, which is past an On_Time of 1.8, so the platform starts as an outline. A Period of
// zero or less gives phase 0.
float BeatPlatform::Phase() const {
  if (Period <= 0) return 0;
  const float p = std::fmod(clock_ - Delay, Period);
  return p < 0 ? p + Period : p;
}

void BeatPlatform::Update() {
  clock_ += eng::Time::Delta();
  if (eng::GameObject* girl = Target()) {
    const float x = girl->transform().Position().x;
    // Crossing the start running on: the beat starts over from her.
    if (seen_ && lastX_ < Start_X && x >= Start_X) clock_ = 0;
    // Needs a previous position to compare with, so her first sighting never counts as a crossing.
    // Running back and crossing again restarts the beat.
    lastX_ = x;
    seen_ = true;
  }
  Show();
}

void BeatPlatform::Show(bool quiet) {
  const float phase = Phase();
  // Without a positive Period the platform stays solid.
  const bool solid = Period <= 0 || phase < On_Time;
  // Colliders and sound are touched only on a change of state; the alpha below is set every time.
  if (solid != solid_) {
    for (auto& c : colliders_)
      if (c) c->SetEnabled(solid);
    solid_ = solid;
    eng::GameObject* girl = _Target.Get();
    if (solid && !quiet && !Sound.empty() && girl &&
        std::fabs(girl->transform().Position().x - transform().Position().x) < Hear_Within)
      PlaySound(Sound);
  }
  float alpha = Ghost_Alpha;
  if (solid) {
    // The warning: five blinks a second in its last moments, never fully out.
    const bool warn = phase > On_Time - Warn_Time;
    // Each 0.2 s cycle is half bright, half dim: phase 1.45 gives 14.5 mod 2 = 0.5, full alpha,
    // and 1.55 gives 1.5, dimmed to 0.45.
    alpha = warn && std::fmod(phase * 10.0f, 2.0f) >= 1.0f ? 0.45f : 1.0f;
  }
  for (auto& s : sprites_)
    if (s) s->SetAlpha(alpha);
}
