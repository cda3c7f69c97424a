#include "game/bosses/BossesTypes.h"
#include "tests/support/GameSetup.h"
#include "tests/support/TestMain.h"

void SetUpTestProgram() {
  testsetup::RegisterGameplayTypes();
  // The boss finish scene, which a boss level leads to.
  RegisterBossesTypes();
  testsetup::UseGameIdentity();
}
