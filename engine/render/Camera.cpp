/*
 * Keeps the enabled cameras in one list shared by the whole process, from which the main one is
 * picked, and passes projection questions to CameraMath with this camera's position and field of
 * view filled in.
 */
#include "engine/render/Camera.h"

#include "engine/core/EnabledList.h"
#include "engine/reflect/Reflect.h"

namespace eng {

namespace {
EnabledList<Camera>& Cameras() {
  static EnabledList<Camera> list;
  return list;
}
}  // namespace

void Camera::OnEnable() { Cameras().Add(this); }
void Camera::OnDisable() { Cameras().Remove(this); }
// Leaves the list here too, so that no pointer to a destroyed camera stays behind if OnDisable has
// not run.
Camera::~Camera() { Cameras().Remove(this); }

Camera* Camera::Main() { return Cameras().First(); }

Vec3 Camera::Position() const { return transform().Position(); }

Vec2 Camera::HalfExtentsAt(float worldZ, float aspect) const {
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
