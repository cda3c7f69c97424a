#include "engine/app/EngineTypes.h"
#include "game/bosses/BossesTypes.h"
#include "game/foundation/FoundationTypes.h"
#include "game/frontend/FrontendTypes.h"
#include "game/level/LevelTypes.h"
#include "game/persistence/PersistenceTypes.h"
#include "game/play/PlayTypes.h"
#include "game/player/PlayerTypes.h"
#include "game/services/ServicesTypes.h"
#include "tests/support/GameSetup.h"
#include "tests/support/TestMain.h"

void SetUpTestProgram() {
  eng::RegisterEngineTypes();
  RegisterFoundationTypes();
  RegisterPersistenceTypes();
  RegisterServicesTypes();
  RegisterFrontendTypes();
  RegisterPlayTypes();
  RegisterPlayerTypes();
  RegisterLevelTypes();
  // The boss finish scene, which a boss level leads to.
  RegisterBossesTypes();
  testsetup::UseGameIdentity();
}
