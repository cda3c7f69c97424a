/*
 * Supplies component memory and forwards component calls to the current engine. Allocation rounds
 * sizes up to classes, reuses freed blocks first and otherwise cuts from a slab. Routine calls
 * pass the component to the scheduler as owner, and a change of the enabled flag is reported to
 * the world.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Registry.h"
#include "engine/routine/Scheduler.h"

namespace eng {

Component::~Component() = default;

#if defined(__SANITIZE_ADDRESS__)
void* Component::operator new(std::size_t size) { return ::operator new(size); }
void Component::operator delete(void* p, std::size_t) noexcept { ::operator delete(p); }
#else
namespace {
// Free lists per 16-byte size class, refilled from 64 KiB slabs that live for the process.
struct ComponentPool {
  // Classes count 16-byte units, so 40 bytes becomes class 3 and takes 48. Requests up to 1008
  // bytes are pooled; from 1009 the class reaches 64 and the global allocator serves them.
  static constexpr std::size_t kClass = 16, kClasses = 64, kSlab = 64 * 1024;
  struct FreeNode {
    // Overlays the first bytes of a freed block, so the lists need no memory of their own.
    FreeNode* next;
  };
  FreeNode* free[kClasses] = {};
  char* cursor = nullptr;
  std::size_t left = 0;

  void* Take(std::size_t size) {
    const std::size_t cls = (size + kClass - 1) / kClass;
    if (cls >= kClasses) return ::operator new(size);
    if (FreeNode* n = free[cls]) {
      free[cls] = n->next;
      return n;
    }
    const std::size_t bytes = cls * kClass;
    // The unused end of the old slab is left behind when a new one is started.
    if (left < bytes) {
      cursor = static_cast<char*>(::operator new(kSlab));
      left = kSlab;
    }
    void* p = cursor;
    cursor += bytes;
    left -= bytes;
    return p;
  }
  // The size must match the one given to Take, since it alone picks the list or the global
  // allocator. Component's virtual destructor makes delete pass the size of the real type.
  void Give(void* p, std::size_t size) {
    const std::size_t cls = (size + kClass - 1) / kClass;
    if (cls >= kClasses) {
      ::operator delete(p);
      return;
    }
    auto* n = static_cast<FreeNode*>(p);
    n->next = free[cls];
    free[cls] = n;
  }
};
ComponentPool& Pool() {
  // There is no lock here, so components must not be created or deleted on several threads at
  // once.
  static ComponentPool pool;
  return pool;
}
}  // namespace

void* Component::operator new(std::size_t size) { return Pool().Take(size); }
void Component::operator delete(void* p, std::size_t size) noexcept { Pool().Give(p, size); }
#endif

Transform& Component::transform() const { return owner_->transform(); }

std::string_view Component::TypeName() const { return type_ ? std::string_view(type_->name) : std::string_view(); }

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // The flag is already changed when the world hears of it. Without a live owner or an engine,
  // only the flag changes.
  if (owner_ && owner_->Live() && Engine::HasCurrent()) Engine::Current().GetWorld().OnEnabledChanged(*this);
}

bool Component::IsActiveAndEnabled() const { return enabled_ && owner_ && owner_->ActiveInHierarchy(); }

RoutineHandle Component::StartRoutine(Routine routine, std::string name) {
  return Engine::Current().Routines().Start(*this, std::move(routine), std::move(name));
}

void Component::StopRoutine(std::string_view name) { Engine::Current().Routines().StopByName(*this, name); }

void Component::StopRoutine(const RoutineHandle& routine) { Engine::Current().Routines().Stop(routine); }

void Component::StopAllRoutines() { Engine::Current().Routines().StopAll(*this); }

bool Component::IsRoutineRunning(std::string_view name) const {
  return Engine::Current().Routines().IsRunning(*this, name);
}

bool Component::SendMessage(std::string_view op, const Value& arg) const { return eng::SendMessage(*owner_, op, arg); }

}  // namespace eng
