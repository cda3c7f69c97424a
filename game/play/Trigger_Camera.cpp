/*
 * Forwards the framing values set on the object to the director, which tweens the camera towards
 * them; without a director the contact changes nothing.
 */
#include "game/play/Trigger_Camera.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/Reflect.h"
#include "game/foundation/Tags.h"
#include "game/play/Play_Manager.h"

GL_REFLECT(Trigger_Camera) {
  r.Field("Screen_X", &Trigger_Camera::Screen_X);
  r.Field("Screen_Y", &Trigger_Camera::Screen_Y);
  r.Field("Camera_FoV", &Trigger_Camera::Camera_FoV);
}

void Trigger_Camera::OnTriggerEnter2D(eng::Collider2D& other) {
  if (!other.gameObject().CompareTag(Tags::Player)) return;
  Play_Manager* pm = Play_Manager::In();
  if (!pm) return;
  // 0 means "leave it": a trigger never sets a value to exactly 0.
  if (Screen_X != 0) pm->Change_CameraScreenX(Screen_X);
  // Each value is judged alone: with Screen_X 0.3 and the others 0, only Change_CameraScreenX is
  // called.
  if (Screen_Y != 0) pm->Change_CameraScreenY(Screen_Y);
  if (Camera_FoV != 0) pm->Change_CameraFieldOfView(Camera_FoV);
}
