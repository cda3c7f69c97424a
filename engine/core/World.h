// Every live object, in creation order, and the lifecycle calls the main loop makes on
// their components. Objects are created live (Create) or built first and adopted in one
// go (Adopt), which is how scenes and templates give Awake only after every field is set.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"

namespace eng {

class World {
 public:
  World() = default;
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // A new empty active object, live at once, in the active scene (or under `parent`).
  GameObject* Create(std::string name, Transform* parent = nullptr);
  // Makes built objects live: `objects` in document order, roots first in their trees.
  // Awake and OnEnable run per object in that order for the active ones.
  void Adopt(std::vector<std::unique_ptr<GameObject>> objects, int sceneId);

  // Destroy at the end of the frame (delay 0) or at the end of the frame in which
  // `delay` seconds of game time have passed.
  void Destroy(GameObject& obj, float delay = 0);
  void Destroy(Component& c);
  // Destroys queued objects and delayed ones that are due. Called by the main loop.
  void FlushDestroyed();
  // Destroys at once every object of the given scene id (scene unload).
  void DestroyScene(int sceneId);
  // Destroys everything now (engine shutdown): OnDestroy for every awake component.
  void DestroyAll();
  void CallApplicationQuit();

  // Keeps the object's whole tree across scene loads (applies to its root).
  void KeepAcrossLoads(GameObject& obj);

  // Lifecycle phases.
  void RunStarts();
  void RunFixedUpdates();
  void RunUpdates();
  void RunLateUpdates();

  // Finders over live objects in creation order; hidden objects only when asked.
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (const auto& o : objects_) {
      if (o->destroyQueued_ || (!includeInactive && !o->activeInHierarchy_)) continue;
      if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (const auto& o : objects_) {
      if (o->destroyQueued_ || (!includeInactive && !o->activeInHierarchy_)) continue;
      for (T* t : o->GetComponents<T>()) out.push_back(t);
    }
    return out;
  }
  // Active object by name, or by a path "Root/Child" from a root.
  GameObject* Find(std::string_view nameOrPath) const;
  // Any object (hidden too) by path from a root of the given scene id (-1: any scene).
  GameObject* FindByPath(std::string_view path, bool includeInactive = true) const;
  const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects_; }
  std::vector<GameObject*> Roots() const;
  int ActiveSceneId() const { return activeSceneId_; }
  void SetActiveSceneId(int id) { activeSceneId_ = id; }

  // Called by GameObject and Component when state changes.
  void OnAttached(Component& c);
  void OnActiveChanged(GameObject& root, bool nowActive);
  void OnEnabledChanged(Component& c);
  void OnParentChanged(GameObject& obj);

 private:
  static void RefreshTicking(Component& c) {
    c.ticking_ = c.started_ && c.enabled_ && c.owner_->activeInHierarchy_;
  }
  void Activate(Component& c);
  void Deactivate(Component& c);
  void SetHierarchyActive(GameObject& obj, bool parentActive);
  void CollectSubtree(GameObject& obj, std::vector<GameObject*>& out);
  void DestroyNow(std::vector<GameObject*> roots);
  void DestroyComponentNow(Component& c);

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> pendingStart_;
  std::vector<Component*> updaters_, fixedUpdaters_, lateUpdaters_;
  struct DelayedDestroy {
    Handle<GameObject> obj;
    double due;
  };
  std::vector<Handle<GameObject>> destroyQueue_;
  std::vector<DelayedDestroy> delayed_;
  std::vector<Handle<Component>> componentDestroyQueue_;
  int activeSceneId_ = 1;
};

}  // namespace eng
