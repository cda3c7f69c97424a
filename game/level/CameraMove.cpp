/*
 * Registers the marker type with reflection, with no fields or operations.
 */
#include "game/level/CameraMove.h"

#include "engine/reflect/Reflect.h"

GL_REFLECT(CameraMove) {}
