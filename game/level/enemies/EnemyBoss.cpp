/*
 * Registers a bare marker component, without fields or operations.
 */
#include "game/level/enemies/EnemyBoss.h"

#include "engine/reflect/Reflect.h"

GL_REFLECT(EnemyBoss) {}
