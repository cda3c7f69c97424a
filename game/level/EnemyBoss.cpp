/*
 * Registers the boss marker with reflection; it exposes no fields or operations.
 */
#include "game/level/EnemyBoss.h"

#include "engine/reflect/Reflect.h"

GL_REFLECT(EnemyBoss) {}
