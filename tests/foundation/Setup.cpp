/*
 * Runs the engine's type registrations, then the game's, and last switches to the game identity,
 * all in one function for a test program's start.
 */
#include "engine/anim/AnimTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "game/foundation/FoundationTypes.h"
#include "game/persistence/PersistenceTypes.h"
#include "tests/support/GameSetup.h"
#include "tests/support/TestMain.h"

void SetUpTestProgram() {
  eng::RegisterAudioTypes();
  eng::RegisterRenderTypes();
  eng::RegisterUiTypes();
  eng::RegisterAnimTypes();
  RegisterFoundationTypes();
  RegisterPersistenceTypes();
  testsetup::UseGameIdentity();
}
