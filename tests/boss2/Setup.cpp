/*
 * Registers the engine's types, then the game's, and applies the game's identity.
 */
#include "engine/app/EngineTypes.h"
#include "game/GameTypes.h"
#include "tests/support/GameSetup.h"
#include "tests/support/TestMain.h"

void SetUpTestProgram() {
  eng::RegisterEngineTypes();
  RegisterGameTypes();
  testsetup::UseGameIdentity();
}
