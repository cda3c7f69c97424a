/*
 * Gives the level tests the gameplay types and the game's identity.
 */
#include "tests/support/GameSetup.h"
#include "tests/support/TestMain.h"

void SetUpTestProgram() {
  testsetup::RegisterGameplayTypes();
  testsetup::UseGameIdentity();
}
