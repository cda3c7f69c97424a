/*
 * Passes the engine's render types to GL_REGISTER one by one in a single function, which has to be
 * called for these lines to run.
 */
#include "engine/render/RenderTypes.h"

#include "engine/reflect/Reflect.h"
#include "engine/render/Afterimage.h"
#include "engine/render/Camera.h"
#include "engine/render/FollowCamera.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"

namespace eng {

void RegisterRenderTypes() {
  GL_REGISTER(Afterimage);
  GL_REGISTER(Camera);
  // Has no include named after it; its declaration arrives through one of the headers above.
  GL_REGISTER(CameraConfiner);
  GL_REGISTER(FollowCamera);
  GL_REGISTER(ImageEffect);
  GL_REGISTER(Renderer);
  GL_REGISTER(SpriteRenderer);
}

}  // namespace eng
