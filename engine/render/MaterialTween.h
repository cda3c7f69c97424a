// Tweens of material properties. The tween holds the material, so it stays valid however
// long the tween runs; with an owner it also ends quietly once the owner is destroyed
// (an endless shine on a sprite stops with the sprite). Its id is the owner when given,
// else the material, for TweenManager::KillAll.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"

namespace eng::Tweens {

Tween MaterialFloat(std::shared_ptr<Material> material, std::string property, float end, float duration,
                    const Object* owner = nullptr);
Tween MaterialVector(std::shared_ptr<Material> material, std::string property, Vec3 end, float duration,
                     const Object* owner = nullptr);

}  // namespace eng::Tweens
