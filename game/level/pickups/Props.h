// What the three props share: who may set them off and how they show it.
#pragma once

#include <string>

#include "engine/core/GameObject.h"

class PlayerControl;

namespace props {

// The girl's controller when `obj` is the girl, else nullptr.
PlayerControl* PlayerOf(eng::GameObject* obj);
// Plays a state on the animator of `obj`, if it has one.
void PlayState(eng::GameObject& obj, const std::string& state);

}  // namespace props
