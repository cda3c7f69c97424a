/*
 * Registers a marker component that has no fields or operations.
 */
#include "game/level/pickups/ClearTree.h"

#include "engine/reflect/Reflect.h"

GL_REFLECT(ClearTree) {}
