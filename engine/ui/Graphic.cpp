/*
 * Exposes the colour and the raycast switch of graphics to scene data.
 */
#include "engine/ui/Graphic.h"

#include "engine/reflect/Reflect.h"

namespace eng {

GL_REFLECT(Graphic) {
  r.Field("Color", &Graphic::color_);
  r.Field("RaycastTarget", &Graphic::raycastTarget_);
}

}  // namespace eng
