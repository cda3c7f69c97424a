/*
 * Looks up the confiner, the bounds object and its polygon in turn, then hands over the outline
 * points once. If one is missing, it returns early and leaves the confiner as it was.
 */
#include "game/play/CameraConfinerLink.h"

#include "engine/core/Api.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/FollowCamera.h"
#include "game/play/CameraConfinerBG.h"

GL_REFLECT(CameraConfinerLink) {}

void CameraConfinerLink::Awake() {
  auto* confiner = gameObject().GetComponent<eng::CameraConfiner>();
  if (!confiner) return;
  // A level without bounds is allowed: the camera then roams freely.
  auto* bg = eng::FindObjectOfType<CameraConfinerBG>(true);
  if (!bg) return;
  auto* outline = bg->gameObject().GetComponent<eng::PolygonCollider2D>();
  if (!outline) return;
  confiner->SetBoundingShape(&bg->gameObject(), outline->Points());
}
