/*
 * Turns an offset by the object's rotation, then adds it to its position.
 */
#include "game/level/enemies/Motion.h"

namespace motion {

void TranslateSelf(eng::Transform& t, eng::Vec3 offset) {
  const eng::Vec3 world = eng::Affine::TRS({}, t.Euler(), {1, 1, 1}).ApplyVector(offset);
  t.SetPosition(t.Position() + world);
}

}  // namespace motion
