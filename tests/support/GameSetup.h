// Setup shared by the game's test programs: the game's tags and identity as main gives them,
// so harness runs name their save and log files as the game does.
#pragma once

#include "engine/app/EngineTypes.h"
#include "engine/app/Harness.h"
#include "engine/core/Tag.h"
#include "game/foundation/FoundationTypes.h"
#include "game/foundation/Tags.h"
#include "game/frontend/FrontendTypes.h"
#include "game/level/LevelTypes.h"
#include "game/persistence/PersistenceTypes.h"
#include "game/play/PlayTypes.h"
#include "game/player/PlayerTypes.h"
#include "game/services/ServicesTypes.h"

namespace testsetup {

inline void UseGameIdentity() {
  eng::SetTagNames(Tags::GameTagNames());
  eng::Harness::SetIdentity({GOLDLEAF_VERSION, GOLDLEAF_PACKAGE_ID, "goldleaf.log"});
}

// The engine's types and the gameplay library's with all it builds on: what a level, its
// player and its director are made of.
inline void RegisterGameplayTypes() {
  eng::RegisterEngineTypes();
  RegisterFoundationTypes();
  RegisterPersistenceTypes();
  RegisterServicesTypes();
  RegisterFrontendTypes();
  RegisterPlayTypes();
  RegisterPlayerTypes();
  RegisterLevelTypes();
}

}  // namespace testsetup
