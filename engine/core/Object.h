// Base of every engine object that game code may hold on to, and the non-owning handle that
// reads as empty once its target has been destroyed.
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

namespace eng {

class Object;

// Shared between an object and the handles to it; the object clears it when it dies.
struct LifeBlock {
  Object* target = nullptr;
};

class Object {
 public:
  Object() : life_(std::make_shared<LifeBlock>(LifeBlock{this})) {}
  virtual ~Object() { life_->target = nullptr; }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::shared_ptr<LifeBlock>& Life() const { return life_; }

 private:
  std::shared_ptr<LifeBlock> life_;
};

// Non-owning reference to an Object-derived T. Empty when unset or once the target is gone.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}  // NOLINT: reads like a null pointer
  Handle(T* target) : life_(target ? static_cast<const Object*>(target)->Life() : nullptr) {}  // NOLINT
  Handle(T& target) : life_(static_cast<const Object&>(target).Life()) {}  // NOLINT
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Handle(const Handle<U>& other) : life_(other.Life()) {}  // NOLINT: derived to base

  T* Get() const {
    if (!life_ || !life_->target) return nullptr;
    return static_cast<T*>(life_->target);
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Handle& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }
  void Reset() { life_.reset(); }

  const std::shared_ptr<LifeBlock>& Life() const { return life_; }

 private:
  std::shared_ptr<LifeBlock> life_;
};

}  // namespace eng
