/*
 * Registers a component type that has no fields or operations.
 */
#include "game/level/triggers/WaitAnim.h"

#include "engine/reflect/Reflect.h"

GL_REFLECT(WaitAnim) {}
