#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Registry.h"
#include "engine/routine/Scheduler.h"

namespace eng {

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }

std::string_view Component::TypeName() const { return type_ ? std::string_view(type_->name) : std::string_view(); }

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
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
