/*
 * Disables the Renderer found on its own object in Start; without one, nothing happens.
 */
#include "game/foundation/HideRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Renderer.h"

GL_REFLECT(HideRenderer) {}

void HideRenderer::Start() {
  if (eng::Renderer* r = gameObject().GetComponent<eng::Renderer>()) r->SetEnabled(false);
}
