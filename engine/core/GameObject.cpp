/*
 * Builds scene nodes and keeps their flags, components and parent links in step. While an object
 * is live and an engine is current, activation changes and new components are reported to the
 * World; before that only local state changes. Adding a component by type or by name ends in
 * Attach, which stamps the component before storing it.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/core/Log.h"

namespace eng {

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() {
  // Children are owned by the world or by the builder; only the links are cut here.
  for (Transform* c : transform_.children_) c->parent_ = nullptr;
  // Without this the parent would keep a pointer to a Transform that is about to be freed.
  if (transform_.parent_) std::erase(transform_.parent_->children_, &transform_);
  // Components go while the name and transform still exist, so their destructors can still reach
  // them.
  components_.clear();
}

void GameObject::SetActive(bool on) {
  if (activeSelf_ == on) return;
  activeSelf_ = on;
  if (live_ && Engine::HasCurrent()) {
    Engine::Current().GetWorld().OnActiveChanged(*this, on);
  } else {
    // Still being built: only the flags follow.
    std::vector<GameObject*> stack{this};
    while (!stack.empty()) {
      GameObject* g = stack.back();
      stack.pop_back();
      Transform* p = g->transform_.Parent();
      // A parent is updated before its children are pushed, so its flag is already current here.
      // With the parent switched off, a child with activeSelf_ true gets true && false, so false.
      g->activeInHierarchy_ = g->activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
      for (Transform* c : g->transform_.Children()) stack.push_back(&c->gameObject());
    }
  }
}

void GameObject::Attach(std::unique_ptr<Component> c, const TypeInfo& type) {
  c->owner_ = this;
  c->type_ = &type;
  c->mask_ = type.mask;
  // Stays valid after the move below, which moves the pointer and not the component.
  Component& ref = *c;
  components_.push_back(std::move(c));
  if (live_ && Engine::HasCurrent()) Engine::Current().GetWorld().OnAttached(ref);
}

Component* GameObject::AddComponent(std::string_view typeName) {
  const TypeInfo* type = Registry::Get().Find(typeName);
  if (!type || !type->create) {
    Log::Error("AddComponent: unknown component type \"" + std::string(typeName) + "\"");
    return nullptr;
  }
  auto c = type->create();
  Component* raw = c.get();
  Attach(std::move(c), *type);
  return raw;
}

bool GameObject::SendMessage(std::string_view op, const Value& arg) { return eng::SendMessage(*this, op, arg); }

}  // namespace eng
