// Small helpers that game code of every subsystem uses, defined once.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/foundation/Sound_Manager.h"

// Plays a sound effect by clip name through the game's Sound_Manager, if there is one.
inline void PlaySound(const std::string& name) {
  if (Sound_Manager* s = Sound_Manager::In()) s->Play(name);
}

// The child (at any depth, "A/B" paths too) of `parent` by name, or nullptr.
inline eng::GameObject* Child(eng::GameObject& parent, const char* name) {
  eng::Transform* t = parent.transform().Find(name);
  return t ? &t->gameObject() : nullptr;
}
inline eng::GameObject* Child(const eng::Handle<eng::GameObject>& parent, const char* name) {
  eng::GameObject* p = parent.Get();
  return p ? Child(*p, name) : nullptr;
}
