#include "game/level/triggers/AfterDestroy.h"

#include "engine/core/Api.h"
#include "engine/reflect/Reflect.h"

GL_REFLECT(AfterDestroy) { r.Field("Delay", &AfterDestroy::Delay); }

// Counted from the object's first frame, so an object shown late lives its full time.
void AfterDestroy::Start() { StartRoutine(Destroy_CRT(), "Destroy_CRT"); }

eng::Routine AfterDestroy::Destroy_CRT() {
  co_await eng::Wait(Delay);
  eng::Destroy(&gameObject());
}
