#include "engine/ui/Canvas.h"

#include "engine/core/Engine.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Letterbox.h"
#include "engine/ui/UiSystem.h"

namespace eng {

Vec2 Canvas::Size() {
  return Engine::HasCurrent() ? CanvasSizeFor(Engine::Current().GetPlatform().screenSize) : kReferenceSize;
}

void Canvas::Awake() { Engine::Current().System<UiSystem>().AddCanvas(*this); }

void Canvas::OnDestroy() {
  // Find, not System: nothing new is made while the engine tears down.
  if (UiSystem* ui = Engine::Current().FindSystem<UiSystem>()) ui->RemoveCanvas(*this);
}

GL_REFLECT(Canvas) {
  r.Property("SortOrder", &Canvas::SetSortOrder);
  r.EnumProperty("RenderMode", &Canvas::SetMode, {{"Overlay", RenderMode::Overlay}});
}

}  // namespace eng
