/*
 * Hands the engine's UI component classes to the reflection registry, one GL_REGISTER call per
 * class in alphabetical order; a class added to the list needs its header included above as well.
 */
#include "engine/ui/UiTypes.h"

#include "engine/reflect/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace eng {

void RegisterUiTypes() {
  GL_REGISTER(Button);
  GL_REGISTER(Canvas);
  GL_REGISTER(CanvasGroup);
  GL_REGISTER(Graphic);
  GL_REGISTER(Image);
  GL_REGISTER(RectTransform);
  GL_REGISTER(Selectable);
  GL_REGISTER(Text);
  GL_REGISTER(Toggle);
}

}  // namespace eng
