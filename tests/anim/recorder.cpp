/*
 * Registers four Recorder methods under text names, so reflection can reach them by name.
 */
#include "engine/reflect/Reflect.h"
#include "tests/anim/AnimTest.h"

GL_REFLECT_SELF(animtest::Recorder) {
  r.Op("Say", &animtest::Recorder::Say);
  r.Op("Ping", &animtest::Recorder::Ping);
  r.Op("Hide", &animtest::Recorder::Hide);
  r.Op("Count_To", &animtest::Recorder::Count_To);
}
