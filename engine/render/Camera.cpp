/*
 * Answers view questions for a camera component by handing its object's position and FieldOfView
 * to the CameraMath functions, and selects the camera to draw with.
 */
#include "engine/render/Camera.h"

#include "engine/core/Api.h"
#include "engine/reflect/Reflect.h"

namespace eng {

Camera* Camera::Main() {
  for (Camera* c : FindObjectsOfType<Camera>())
    if (c->Enabled()) return c;
  return nullptr;
}

Vec3 Camera::Position() const { return transform().Position(); }

Vec2 Camera::HalfExtentsAt(float worldZ, float aspect) const {
  // Depth is relative to the camera: from z = -10, the plane z = 0 is 10 away, and 60 degrees
  // gives a half height of about 5.77.
  return CameraMath::HalfExtentsAtDepth(FieldOfView, aspect, worldZ - Position().z);
}

CameraMath::ScreenPoint Camera::WorldToScreen(Vec3 world, Vec2 screenSize) const {
  return CameraMath::WorldToScreen(Position(), FieldOfView, screenSize, world);
}

Vec3 Camera::ScreenToWorld(Vec2 pixel, Vec2 screenSize, float planeZ) const {
  return CameraMath::ScreenToWorld(Position(), FieldOfView, screenSize, pixel, planeZ);
}

GL_REFLECT(Camera) {
  r.Field("FieldOfView", &Camera::FieldOfView);
  r.Field("Background", &Camera::Background);
}

}  // namespace eng
