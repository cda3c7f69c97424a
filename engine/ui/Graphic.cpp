/*
 * Registers the colour and raycast properties that graphics share.
 */
#include "engine/ui/Graphic.h"

#include "engine/reflect/Reflect.h"

namespace eng {

GL_REFLECT(Graphic) {
  r.Property("Color", &Graphic::SetColor);
  r.Property("RaycastTarget", &Graphic::SetRaycastTarget);
}

}  // namespace eng
