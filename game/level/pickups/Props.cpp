/*
 * Finds the girl's controller by tag first and component second, and plays animator states,
 * quietly doing nothing where the animator is missing.
 */
#include "game/level/pickups/Props.h"

#include "engine/anim/Animator.h"
#include "game/foundation/Tags.h"
#include "game/player/PlayerControl.h"

namespace props {

PlayerControl* PlayerOf(eng::GameObject* obj) {
  if (!obj || !obj->CompareTag(Tags::Player)) return nullptr;
  return obj->GetComponent<PlayerControl>();
}

void PlayState(eng::GameObject& obj, const std::string& state) {
  if (auto* ani = obj.GetComponent<eng::Animator>()) ani->Play(state);
}

}  // namespace props
