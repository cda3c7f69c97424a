// Setup shared by the game's test programs: the game's tags and identity as main gives them,
// so harness runs name their save and log files as the game does.
#pragma once

#include "engine/app/Harness.h"
#include "engine/core/Tag.h"
#include "game/foundation/Tags.h"

namespace testsetup {

inline void UseGameIdentity() {
  eng::SetTagNames(Tags::GameTagNames());
  eng::Harness::SetIdentity({GOLDLEAF_VERSION, GOLDLEAF_PACKAGE_ID, "goldleaf.log"});
}

}  // namespace testsetup
