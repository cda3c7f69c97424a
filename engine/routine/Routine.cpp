/*
 * Runs coroutines that pause at waits and continue from the main loop. Start takes the frame out
 * of a Routine and Resume runs it to its next co_await, where WaitAwaiter writes the wait into the
 * shared RoutineState. ResumeTimed and ResumeEndOfFrame later read that state to choose which
 * routines go on. Finish marks a routine done and frees its frame, and Compact drops the dead
 * entries at the end of a pass.
 */
#include "engine/routine/Routine.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/routine/Scheduler.h"
#include "engine/tween/Tween.h"

namespace eng {

void Routine::promise_type::unhandled_exception() {
  // Kept here so that Resume can log it once control is back in the scheduler.
  if (state) state->error = std::current_exception();
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    // The frame held so far goes first, or overwriting h_ would leak it.
    if (h_) h_.destroy();
    h_ = o.h_;
    o.h_ = nullptr;
  }
  return *this;
}

Routine::~Routine() {
  if (h_) h_.destroy();
}

bool RoutineHandle::Running() const {
  auto s = state_.lock();
  return s && !s->done;
}

namespace detail {
void WaitAwaiter::await_suspend(Routine::Handle h) {
  RoutineState* s = h.promise().state;
  if (!s) return;  // a routine resumed by hand (tests); nothing to schedule
  s->wait = kind;
  // Ready needs a later frame than this one: a Wait(0) begun in frame 10 can resume in frame 11 at
  // the earliest.
  s->suspendFrame = Time::Frame();
  s->condition = std::move(condition);
  s->tween = std::move(tween);
  s->other = routine;
  // The deadline is absolute: Wait(0.5) at game time 3 stores 3.5.
  if (kind == WaitKind::GameTime) s->until = Time::Now() + seconds;
  if (kind == WaitKind::RealTime) s->until = Time::UnscaledNow() + seconds;
}
}  // namespace detail

detail::WaitAwaiter Wait(float seconds) { return {WaitKind::GameTime, seconds, {}, {}, {}}; }
detail::WaitAwaiter WaitRealtime(float seconds) { return {WaitKind::RealTime, seconds, {}, {}, {}}; }
detail::WaitAwaiter NextFrame() { return {WaitKind::NextFrame, 0, {}, {}, {}}; }
detail::WaitAwaiter EndOfFrame() { return {WaitKind::EndOfFrame, 0, {}, {}, {}}; }
detail::WaitAwaiter WaitTween(const Tween& tween) { return {WaitKind::TweenEnd, 0, {}, tween.Core(), {}}; }
detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
  return {WaitKind::Condition, 0, std::move(condition), {}, {}};
}
detail::WaitAwaiter WaitRoutine(const RoutineHandle& routine) {
  return {WaitKind::RoutineEnd, 0, {}, {}, routine.State()};
}

// ---------------------------------------------------------------------------------------

Scheduler::~Scheduler() { StopEverything(); }

RoutineHandle Scheduler::Start(Component& owner, Routine routine, std::string name) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  if (!owner.gameObject().ActiveInHierarchy()) {
    Log::Error("Routine '" + name + "' couldn't be started because the game object '" + owner.gameObject().Name() +
               "' is inactive!");
    // Release has already taken the frame from the Routine, so nobody else would destroy it.
    h.destroy();
    return {};
  }
  auto s = std::make_shared<RoutineState>();
  s->owner = &owner;
  s->object = &owner.gameObject();
  s->name = std::move(name);
  s->handle = h;
  // Must precede the first Resume, because await_suspend reaches the state through the promise.
  // The pointer is raw; the entry in routines_ keeps the state alive.
  h.promise().state = s.get();
  // Listed before it first runs, so a body that stops itself by name or asks IsRunning finds its
  // own entry.
  routines_.push_back(s);
  Resume(s);
  if (s->done) return {};
  return RoutineHandle(s);
}

void Scheduler::Resume(const std::shared_ptr<RoutineState>& s) {
  // While this is set, Finish marks the routine done but leaves the frame alone, as a coroutine
  // that is still executing can't be destroyed.
  s->running = true;
  s->wait = WaitKind::None;
  s->handle.resume();
  s->running = false;
  if (s->error) {
    try {
      std::rethrow_exception(s->error);
    } catch (const std::exception& e) {
      Log::Error("Routine '" + s->name + "' stopped by an exception: " + e.what());
    } catch (...) {
      Log::Error("Routine '" + s->name + "' stopped by an exception");
    }
    s->done = true;
  }
  // Covers a body that returned, one that threw and one that stopped itself while running. The
  // running flag is down by now, so Finish can free the frame.
  if (s->done || s->handle.done()) Finish(*s);
}

void Scheduler::Finish(RoutineState& s) {
  s.done = true;
  if (s.running) return;  // the frame is destroyed once its body has suspended
  if (s.handle) {
    s.handle.destroy();
    s.handle = nullptr;
  }
  s.condition = nullptr;
  s.tween.reset();
  needsCompact_ = true;
}

void Scheduler::Stop(const RoutineHandle& routine) {
  if (auto s = routine.State().lock(); s && !s->done) Finish(*s);
}

void Scheduler::StopByName(const Component& owner, std::string_view name) {
  for (auto& s : routines_)
    if (!s->done && s->owner == &owner && s->name == name) Finish(*s);
}

void Scheduler::StopAll(const Component& owner) {
  for (auto& s : routines_)
    if (!s->done && s->owner == &owner) Finish(*s);
}

void Scheduler::StopForObject(const GameObject& object) {
  for (auto& s : routines_)
    if (!s->done && s->object == &object) Finish(*s);
}

void Scheduler::StopEverything() {
  for (auto& s : routines_)
    if (!s->done) Finish(*s);
  // Frames that were mid-run when everything stopped are released here.
  for (auto& s : routines_)
    if (s->handle) {
      s->handle.destroy();
      s->handle = nullptr;
    }
  routines_.clear();
}

bool Scheduler::IsRunning(const Component& owner, std::string_view name) const {
  for (const auto& s : routines_)
    if (!s->done && s->owner == &owner && s->name == name) return true;
  return false;
}

bool Scheduler::Ready(const RoutineState& s) const {
  const std::uint64_t frame = Time::Frame();
  // EndOfFrame waits are left to ResumeEndOfFrame.
  if (s.wait == WaitKind::EndOfFrame || frame <= s.suspendFrame) return false;
  switch (s.wait) {
    case WaitKind::NextFrame: return true;
    case WaitKind::GameTime: return Time::Now() + 1e-7 >= s.until;
    case WaitKind::RealTime: return Time::UnscaledNow() + 1e-7 >= s.until;
    case WaitKind::TweenEnd: return TweenCoreEnded(s.tween);
    case WaitKind::Condition: return !s.condition || s.condition();
    case WaitKind::RoutineEnd: {
      auto other = s.other.lock();
      // An expired state counts as ended, so waiting on an empty handle doesn't block for good.
      return !other || other->done;
    }
    default: return false;
  }
}

void Scheduler::ResumeTimed() {
  const size_t n = routines_.size();
  // Routines started during this pass land at index n or beyond and are left for a later pass.
  for (size_t i = 0; i < n && i < routines_.size(); ++i) {
    // A copy, not a reference: the resumed body may start routines, and the vector may then move
    // its elements.
    std::shared_ptr<RoutineState> s = routines_[i];
    if (!s->done && !s->running && Ready(*s)) Resume(s);
  }
  Compact();
}

void Scheduler::ResumeEndOfFrame() {
  const size_t n = routines_.size();
  for (size_t i = 0; i < n && i < routines_.size(); ++i) {
    std::shared_ptr<RoutineState> s = routines_[i];
    if (!s->done && !s->running && s->wait == WaitKind::EndOfFrame) Resume(s);
  }
  Compact();
}

void Scheduler::Compact() {
  if (!needsCompact_) return;
  needsCompact_ = false;
  // A done entry that still has its handle stopped itself mid-run; it stays until Resume has freed
  // the frame.
  std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& s) { return s->done && !s->handle; });
}

size_t Scheduler::Count() const {
  size_t n = 0;
  for (const auto& s : routines_)
    if (!s->done) ++n;
  return n;
}

}  // namespace eng
