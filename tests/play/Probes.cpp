/*
 * Registers the probe's two counting methods with reflection under string names.
 */
#include "tests/play/Probes.h"

#include "engine/reflect/Reflect.h"

GL_REFLECT_SELF(playtest::MessageProbe) {
  r.Op("Hit_Damage", &playtest::MessageProbe::Hit_Damage);
  r.Op("Stop_Boss", &playtest::MessageProbe::Stop_Boss);
}
