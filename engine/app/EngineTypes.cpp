/*
 * Registers the engine's own types in one call, running the physics, audio, render, UI and
 * animation registrations in turn.
 */
#include "engine/app/EngineTypes.h"

#include "engine/anim/AnimTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"

namespace eng {

void RegisterEngineTypes() {
  RegisterPhysicsTypes();
  RegisterAudioTypes();
  RegisterRenderTypes();
  RegisterUiTypes();
  RegisterAnimTypes();
}

}  // namespace eng
