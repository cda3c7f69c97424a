// A node of the scene tree: name, tag, active flag, Transform and owned components.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Tag.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Registry.h"

namespace eng {

class GameObject : public Object {
 public:
  explicit GameObject(std::string name);
  ~GameObject() override;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  Tag GetTag() const { return tag_; }
  void SetTag(Tag tag) { tag_ = tag; }
  bool CompareTag(Tag tag) const { return tag_ == tag; }

  bool ActiveSelf() const { return activeSelf_; }
  // True when this object and every ancestor are active. Hidden objects get no calls.
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool on);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  template <class T>
  T* AddComponent() {
    auto c = std::make_unique<T>();
    T* raw = c.get();
    Attach(std::move(c), Registry::Get().TypeOf<T>());
    return raw;
  }
  // By registered type name; nullptr (and an error line) when the name is unknown.
  Component* AddComponent(std::string_view typeName);

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyQueued_) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyQueued_) out.push_back(t);
    return out;
  }
  // Depth first, this object first. Hidden objects only with includeInactive.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.Children())
      if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() {
    for (Transform* t = &transform_; t; t = t->Parent())
      if (T* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  // Sends a message to every component of this object (see eng::SendMessage).
  bool SendMessage(std::string_view op, const Value& arg = {});

  // Scene this object belongs to; 0 once it is kept across scene loads.
  int SceneId() const { return sceneId_; }
  bool KeptAcrossLoads() const { return sceneId_ == 0; }
  bool DestroyQueued() const { return destroyQueued_; }
  // True once the object is part of the running world (not a scene still being built).
  bool Live() const { return live_; }
  // Rises with every object the world takes in and never changes after: the world's
  // finders meet objects in this order (reparenting does not move an object in it).
  std::uint64_t WorldOrder() const { return worldOrder_; }

 private:
  friend class World;
  friend class Component;
  friend class Transform;
  void Attach(std::unique_ptr<Component> c, const TypeInfo& type);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) {
    if (!includeInactive && !activeInHierarchy_) return;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (Transform* child : transform_.Children())
      child->gameObject().CollectInChildren(out, includeInactive);
  }

  std::string name_;
  Tag tag_ = Tag::Untagged;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyQueued_ = false;
  bool live_ = false;
  int sceneId_ = -1;
  std::uint64_t worldOrder_ = 0;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace eng
