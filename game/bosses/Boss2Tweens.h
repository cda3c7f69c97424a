// Small pieces the tentacle boss needs beyond the transform tweens: a sprite's fade, and a
// live copy of its flames for the puffs.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"

namespace boss2 {

// Alpha of a sprite's colour to `end` over `duration` seconds of game time.
eng::Tween FadeSprite(eng::SpriteRenderer& sprite, float end, float duration);

// A copy of `flames` under `parent`, hidden: its picture, colour, size, sorting and flip,
// its animator's controller, and its local position, rotation and scale. Flames carry
// nothing else, so nothing else is copied. nullptr when it could not be made.
eng::GameObject* CopyFlames(const eng::GameObject& flames, eng::Transform& parent);

}  // namespace boss2
