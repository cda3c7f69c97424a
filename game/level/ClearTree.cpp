/*
 * Registers the goal marker with reflection, with no fields or operations.
 */
#include "game/level/ClearTree.h"

#include "engine/reflect/Reflect.h"

GL_REFLECT(ClearTree) {}
