/*
 * Exposes a button's two event lists to scene data, alongside Selectable's fields.
 */
#include "engine/ui/Button.h"

#include "engine/reflect/Reflect.h"

namespace eng {

GL_REFLECT(Button) {
  r.Base<Selectable>();
  r.Field("OnClick", &Button::onClick);
  r.Field("OnPress", &Button::onPress);
}

}  // namespace eng
