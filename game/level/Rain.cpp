#include "game/level/Rain.h"

#include "engine/reflect/Reflect.h"
#include "game/level/Motion.h"

GL_REFLECT(Rain) {}

// A fixed step per frame, whatever the frame time.
void Rain::Update() { motion::TranslateSelf(transform(), {-0.2f, 0, 0}); }
