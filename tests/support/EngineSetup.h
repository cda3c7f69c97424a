// Setup shared by the engine's test programs.
#pragma once

#include "engine/core/Tag.h"

namespace testsetup {

// The tags the engine's fixture scenes use.
inline void UseFixtureTags() { eng::SetTagNames({"Player", "Ground", "Item", "Enemy"}); }

}  // namespace testsetup
