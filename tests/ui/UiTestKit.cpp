/*
 * Binds Probe's methods to the names by which event lists and scene data call them.
 */
#include "tests/ui/UiTestKit.h"

#include "engine/reflect/Reflect.h"

namespace uitest {

GL_REFLECT_SELF(Probe) {
  r.Op("Note", &Probe::Note);
  r.Op("SetFlag", &Probe::SetFlag);
  r.Op("HideSelf", &Probe::HideSelf);
  r.Op("DestroySelf", &Probe::DestroySelf);
}

}  // namespace uitest
