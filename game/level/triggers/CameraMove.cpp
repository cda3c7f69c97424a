/*
 * Registers the type for reflection with no fields, as it holds no data.
 */
#include "game/level/triggers/CameraMove.h"

#include "engine/reflect/Reflect.h"

GL_REFLECT(CameraMove) {}
