/*
 * Hands Animator and ParticleBurst to the engine's reflection, one GL_REGISTER line per component.
 */
#include "engine/anim/AnimTypes.h"

#include "engine/reflect/Reflect.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleBurst.h"

namespace eng {

void RegisterAnimTypes() {
  GL_REGISTER(Animator);
  GL_REGISTER(ParticleBurst);
}

}  // namespace eng
