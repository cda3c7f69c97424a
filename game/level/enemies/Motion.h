// Moves of level objects along their own axes, as designers think of them.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace motion {

// Moves `t` by `offset` given in its own axes (rotated with it, not scaled).
void TranslateSelf(eng::Transform& t, eng::Vec3 offset);

}  // namespace motion
