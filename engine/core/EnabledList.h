// The components of one type that are enabled on shown objects, kept by the components
// themselves (Add in OnEnable, Remove in OnDisable and the destructor), so that a system
// reaching them every frame walks only these instead of every object of the world.
//
// The order is the one the world's finders give (FindObjectsOfType): objects in
// GameObject::WorldOrder, components of one object in the order they were added. Drawing
// order and "the first camera" depend on it, so an object shown again takes its old place,
// not the end of the list.
#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace eng {

template <class T>
class EnabledList {
 public:
  void Add(T* c) {
    // No two members share a place, so one already listed sits just before its place.
    const auto at = std::upper_bound(items_.begin(), items_.end(), c, Before);
    if (at != items_.begin() && *(at - 1) == c) return;
    items_.insert(at, c);
  }
  void Remove(T* c) { std::erase(items_, c); }

  // Calls `f` on each in order, leaving out those destroyed at the end of this frame (the
  // finders no longer see them either). `f` must not enable or disable any of them.
  template <class F>
  void ForEach(F&& f) const {
    for (T* c : items_)
      if (Counts(*c)) f(c);
  }
  // The first in order, or nullptr.
  T* First() const {
    for (T* c : items_)
      if (Counts(*c)) return c;
    return nullptr;
  }
  size_t Size() const { return items_.size(); }

 private:
  static bool Counts(const T& c) { return !c.DestroyQueued() && !c.gameObject().DestroyQueued(); }
  static size_t IndexOn(const Component* c) {
    const auto& list = c->gameObject().Components();
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i].get() == c) return i;
    return list.size();
  }
  static bool Before(const T* a, const T* b) {
    const GameObject& ga = a->gameObject();
    const GameObject& gb = b->gameObject();
    if (&ga != &gb) return ga.WorldOrder() < gb.WorldOrder();
    return IndexOn(a) < IndexOn(b);
  }

  std::vector<T*> items_;
};

}  // namespace eng
