/*
 * Both helpers tolerate absence: a null object, a wrong tag or a lacking controller yields
 * nullptr, and without an animator nothing is played.
 */
#include "game/level/Props.h"

#include "engine/anim/Animator.h"
#include "game/player/PlayerControl.h"

namespace props {

PlayerControl* PlayerOf(eng::GameObject* obj) {
  if (!obj || !obj->CompareTag(eng::Tag::Player)) return nullptr;
  return obj->GetComponent<PlayerControl>();
}

void PlayState(eng::GameObject& obj, const std::string& state) {
  if (auto* ani = obj.GetComponent<eng::Animator>()) ani->Play(state);
}

}  // namespace props
