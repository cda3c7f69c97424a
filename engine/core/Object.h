// Base of every engine object that game code may hold on to, and the non-owning handle that
// reads as empty once its target has been destroyed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <memory>
#include <type_traits>

namespace eng {

class Object;

// Shared between an object and the handles to it; the object clears it when it dies.
// Counted without atomics: objects and handles live on the main loop only.
struct LifeBlock {
  Object* target = nullptr;
  std::uint32_t refs = 0;
};

// Counted reference to a LifeBlock (one pointer wide, so components stay small).
// g++ 12 cannot see that a block outlives the references it still counts and warns of a use
// after free where a handle is copied before another is reset; the count rules that out.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuse-after-free"
#endif
class LifeRef {
 public:
  LifeRef() = default;
  explicit LifeRef(LifeBlock* b) : b_(b) {
    if (b_) ++b_->refs;
  }
  LifeRef(const LifeRef& o) : b_(o.b_) {
    if (b_) ++b_->refs;
  }
  LifeRef(LifeRef&& o) noexcept : b_(o.b_) { o.b_ = nullptr; }
  LifeRef& operator=(LifeRef o) noexcept {
    std::swap(b_, o.b_);
    return *this;
  }
  ~LifeRef() { reset(); }
  void reset() {
    LifeBlock* b = b_;
    b_ = nullptr;
    if (b && --b->refs == 0) delete b;
  }
  LifeBlock* get() const { return b_; }
  LifeBlock* operator->() const { return b_; }
  explicit operator bool() const { return b_ != nullptr; }

 private:
  LifeBlock* b_ = nullptr;
};

class Object {
 public:
  Object() : life_(new LifeBlock{this, 0}) {}
  virtual ~Object() { life_->target = nullptr; }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const LifeRef& Life() const { return life_; }

 private:
  LifeRef life_;
};

// Non-owning reference to an Object-derived T. Empty when unset or once the target is gone.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}  // NOLINT: reads like a null pointer
  Handle(T* target) : life_(target ? static_cast<const Object*>(target)->Life() : LifeRef()) {}  // NOLINT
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

  const LifeRef& Life() const { return life_; }

 private:
  LifeRef life_;
};

#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic pop
#endif

}  // namespace eng
