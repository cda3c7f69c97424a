/*
 * Registers the marker type for reflection, with no fields to configure.
 */
#include "game/level/WaitAnim.h"

#include "engine/reflect/Reflect.h"

GL_REFLECT(WaitAnim) {}
