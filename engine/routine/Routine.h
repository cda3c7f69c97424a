// Timed routines on C++20 coroutines. A routine is a member function returning Routine:
//
//   Routine Door::Open_CRT(float delay) {
//     co_await Wait(delay);          // seconds of game time
//     co_await NextFrame();
//     co_await WaitTween(tween);     // until the tween ends or is killed
//     co_await WaitUntil([this] { return ready; });
//   }
//
// Start it with Component::StartRoutine(Open_CRT(0.5f), "Open_CRT"). It runs synchronously
// up to its first wait, then resumes on the main loop, never in the frame it waited in
// (except EndOfFrame). Write each co_await as its own statement (g++ 12).
#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <string>

namespace eng {

class Component;
class Tween;
struct RoutineState;

enum class WaitKind { None, NextFrame, GameTime, RealTime, EndOfFrame, TweenEnd, Condition, RoutineEnd };

class Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;  // set by the scheduler when the routine is started
    Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  // Gives the coroutine frame to the scheduler.
  Handle Release() {
    Handle h = h_;
    h_ = nullptr;
    return h;
  }

 private:
  Handle h_;
};

// Identifies a started routine; reads as finished once it ended or was stopped.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
  bool Running() const;
  const std::weak_ptr<RoutineState>& State() const { return state_; }

 private:
  std::weak_ptr<RoutineState> state_;
};

namespace detail {
struct WaitAwaiter {
  WaitKind kind;
  double seconds = 0;
  std::function<bool()> condition;
  std::shared_ptr<void> tween;  // TweenCore, type-erased to keep this header light
  std::weak_ptr<RoutineState> routine;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};
}  // namespace detail

// Seconds of game time (stands still while the time scale is 0).
detail::WaitAwaiter Wait(float seconds);
// Seconds of real time, whatever the time scale.
detail::WaitAwaiter WaitRealtime(float seconds);
detail::WaitAwaiter NextFrame();
// After drawing, at the end of this frame.
detail::WaitAwaiter EndOfFrame();
// Until the tween has completed or been killed.
detail::WaitAwaiter WaitTween(const Tween& tween);
// Checked once a frame in the routine phase.
detail::WaitAwaiter WaitUntil(std::function<bool()> condition);
// Until another started routine has ended.
detail::WaitAwaiter WaitRoutine(const RoutineHandle& routine);

}  // namespace eng
