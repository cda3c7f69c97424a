// Single-instance components. `Singleton<T>`: found or created on first use, then kept for
// the rest of the run. `SingletonOnce<T>`: belongs to the current scene and is found afresh
// in the next one. Each derived class names itself: class Game_Manager : public Singleton<Game_Manager>.
#pragma once

#include <mutex>
#include <string>

#include "engine/core/Api.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/reflect/Registry.h"

namespace detail {

// Steps 3 to 5 of the accessor: find one in the loaded scenes, else make one from the
// template "Singleton/<type>" or bare on an empty object, named exactly as the type.
template <class T>
T* FindOrCreateInstance(bool& created) {
  created = false;
  if (T* found = eng::FindObjectOfType<T>()) return found;
  if (eng::Engine::Current().ShuttingDown()) return nullptr;
  const std::string typeName = eng::Registry::ShortName(typeid(T));
  T* made = nullptr;
  if (eng::TemplateExists("Singleton/" + typeName)) {
    if (eng::GameObject* copy = eng::Instantiate("Singleton/" + typeName)) {
      made = copy->GetComponent<T>();
      if (!made) {
        eng::Log::Error("Singleton/" + typeName + " has no " + typeName + " component");
        made = copy->AddComponent<T>();
      }
    }
  }
  if (!made) made = eng::CreateObject(typeName)->template AddComponent<T>();
  made->gameObject().SetName(typeName);
  created = true;
  return made;
}

}  // namespace detail

template <class T>
class Singleton : public eng::Component {
 public:
  static inline eng::Handle<T> _instance;
  static inline std::mutex _lock;
  static inline bool applicationIsQuitting = false;

  static T* In() {
    RefreshForEngine();
    if (applicationIsQuitting) return nullptr;
    std::lock_guard guard(_lock);
    if (!_instance) {
      bool created = false;
      T* t = detail::FindOrCreateInstance<T>(created);
      if (t && created) eng::KeepAcrossLoads(&t->gameObject());
      _instance = t;
    }
    return _instance.Get();
  }

  ~Singleton() override {
    // Destroyed for any reason once it was live: the run is ending for this service.
    if (Awoken() && eng::Engine::HasCurrent()) {
      applicationIsQuitting = true;
      quitEngine_ = eng::Engine::Current().InstanceId();
    }
  }

 private:
  // A new engine (tests start several in one process) starts with a clean slate.
  static void RefreshForEngine() {
    const auto id = eng::Engine::Current().InstanceId();
    if (engineId_ != id) {
      engineId_ = id;
      _instance.Reset();
      applicationIsQuitting = quitEngine_ == id;
    }
  }
  static inline std::uint64_t engineId_ = 0;
  static inline std::uint64_t quitEngine_ = 0;
};

template <class T>
class SingletonOnce : public eng::Component {
 public:
  static inline eng::Handle<T> _instance;
  static inline std::mutex _lock;
  static inline bool applicationIsQuitting = false;

  static T* In() {
    const auto id = eng::Engine::Current().InstanceId();
    if (engineId_ != id) {
      engineId_ = id;
      _instance.Reset();
      applicationIsQuitting = false;
    }
    // Set once the application quits; a scene change leaves it alone.
    if (eng::Engine::Current().ShuttingDown()) applicationIsQuitting = true;
    if (applicationIsQuitting) return nullptr;
    std::lock_guard guard(_lock);
    if (!_instance) {
      bool created = false;
      _instance = detail::FindOrCreateInstance<T>(created);
    }
    return _instance.Get();
  }

 private:
  static inline std::uint64_t engineId_ = 0;
};
