/*
 * Hides the bounds object at start by disabling its renderer, if it has one.
 */
#include "game/play/CameraConfinerBG.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Renderer.h"

GL_REFLECT(CameraConfinerBG) {}

void CameraConfinerBG::Start() {
  if (auto* r = gameObject().GetComponent<eng::Renderer>()) r->SetEnabled(false);
}
