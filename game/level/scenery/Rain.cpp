#include "game/level/scenery/Rain.h"

#include "engine/reflect/Reflect.h"
#include "game/level/enemies/Motion.h"

GL_REFLECT(Rain) {}

// A fixed step per frame, whatever the frame time.
void Rain::Update() { motion::TranslateSelf(transform(), {-0.2f, 0, 0}); }
