// The calls game code makes on the running engine.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/World.h"

namespace eng {

// A new empty active object in the active scene, or under `parent`.
GameObject* CreateObject(std::string name, Transform* parent = nullptr);
// A copy of a template object (named as the template's root plus "(Clone)"), live at once,
// under `parent` when given. nullptr, with one error line, when the template is missing or bad.
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
GameObject* Instantiate(std::string_view templatePath, Transform* parent = nullptr);
// True when a template file exists at the resource path.
bool TemplateExists(std::string_view templatePath);
// Removal at the end of the frame, or after `delay` seconds of game time.
void Destroy(GameObject* obj, float delay = 0);
void Destroy(Component* component);
void KeepAcrossLoads(GameObject* obj);

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  return Engine::Current().GetWorld().FindObjectOfType<T>(includeInactive);
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  return Engine::Current().GetWorld().FindObjectsOfType<T>(includeInactive);
}
// Active object by name, or by a path "Root/Child".
GameObject* FindObject(std::string_view nameOrPath);

}  // namespace eng
