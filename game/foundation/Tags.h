// The game's object tags, as scene files and maps write them. GameTagNames() is handed to
// the engine at start-up, so the ids below and the names in scene files agree.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Tag.h"

namespace Tags {

inline constexpr eng::Tag Player{1};
inline constexpr eng::Tag Ground{2};
inline constexpr eng::Tag Item{3};
inline constexpr eng::Tag Enemy{4};

// The names of the tags above, in id order from 1.
inline std::vector<std::string> GameTagNames() { return {"Player", "Ground", "Item", "Enemy"}; }

}  // namespace Tags
