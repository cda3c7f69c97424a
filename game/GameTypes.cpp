/*
 * Runs the registration function of each game subsystem in a fixed order, foundation first and
 * bosses last; a new subsystem needs its header here and a call placed after the layers it builds
 * on.
 */
#include "game/GameTypes.h"

#include "game/bosses/BossesTypes.h"
#include "game/foundation/FoundationTypes.h"
#include "game/frontend/FrontendTypes.h"
#include "game/level/LevelTypes.h"
#include "game/maps/MapsTypes.h"
#include "game/persistence/PersistenceTypes.h"
#include "game/play/PlayTypes.h"
#include "game/player/PlayerTypes.h"
#include "game/services/ServicesTypes.h"

void RegisterGameTypes() {
  RegisterFoundationTypes();
  RegisterPersistenceTypes();
  RegisterServicesTypes();
  RegisterFrontendTypes();
  RegisterPlayTypes();
  RegisterPlayerTypes();
  RegisterLevelTypes();
  RegisterMapsTypes();
  RegisterBossesTypes();
}
