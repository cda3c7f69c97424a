/*
 * Passes game code's calls on to the current engine's world, which must exist for them.
 * Instantiating a template has steps of its own: a builder creates the objects and resolves them,
 * and only then does the world receive them. Destroying or keeping a null object does nothing.
 */
#include "engine/core/Api.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/reflect/SceneBuilder.h"

namespace eng {

GameObject* CreateObject(std::string name, Transform* parent) {
  return Engine::Current().GetWorld().Create(std::move(name), parent);
}

GameObject* Instantiate(std::string_view templatePath, Transform* parent) {
  const std::string path(templatePath);
  try {
    const nlohmann::json* doc = LoadTemplateDocument(path);
    if (!doc) {
      Log::Error("Instantiate: no template \"" + path + "\"");
      return nullptr;
    }
    DocumentBuilder builder("template " + path);
    // The whole tree is built before Resolve runs. A BuildError from either step is logged and
    // becomes a null result, before the world has been given any object.
    GameObject* root = builder.BuildRoot(*doc);
    builder.Resolve();
    root->SetName(root->Name() + "(Clone)");
    if (parent) root->transform().SetParent(parent, false);
    World& world = Engine::Current().GetWorld();
    // Adopt comes after naming and parenting, so the world receives objects that already have
    // their final name and place. They join the parent's scene, which need not be the active one.
    world.Adopt(builder.TakeObjects(), parent ? parent->gameObject().SceneId() : world.ActiveSceneId());
    return root;
  } catch (const BuildError& e) {
    Log::Error(e.what());
    return nullptr;
  }
}

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
  if (!prefab.Valid()) {
    Log::Error("Instantiate: the template reference is empty");
    return nullptr;
  }
  return Instantiate(prefab.path, parent);
}

bool TemplateExists(std::string_view templatePath) {
  return Resources::Find(templatePath, {".json"}).has_value();
}

void Destroy(GameObject* obj, float delay) {
  if (obj) Engine::Current().GetWorld().Destroy(*obj, delay);
}

void Destroy(Component* component) {
  if (component) Engine::Current().GetWorld().Destroy(*component);
}

void KeepAcrossLoads(GameObject* obj) {
  if (obj) Engine::Current().GetWorld().KeepAcrossLoads(*obj);
}

GameObject* FindObject(std::string_view nameOrPath) { return Engine::Current().GetWorld().Find(nameOrPath); }

}  // namespace eng
