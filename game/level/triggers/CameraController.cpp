/*
 * Start looks up a default target if none is set; each update then moves the camera part of the
 * way to it, or leaves it still without one.
 */
#include "game/level/triggers/CameraController.h"

#include <algorithm>

#include "engine/core/Api.h"
#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"

GL_REFLECT(CameraController) {
  r.Field("target", &CameraController::target);
  r.Field("trackingSpeed", &CameraController::trackingSpeed);
}

void CameraController::Start() {
  if (!target) target = eng::FindObject("Character");
}

void CameraController::Update() {
  if (!target) return;
  const eng::Vec3 t = target->transform().Position();
  // Capped at 1 so a long frame cannot overshoot: at speed 2, a 1/60 s frame covers 10% of the
  // distance.
  const float factor = std::min(1.0f, trackingSpeed * 3 * eng::Time::Delta());
  transform().SetPosition(eng::Lerp(transform().Position(), eng::Vec3{t.x + 1, t.y, -15}, factor));
}
