// Owns every running routine and resumes them in the frame phases the main loop calls.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace eng {

class GameObject;

struct RoutineState {
  Component* owner = nullptr;
  GameObject* object = nullptr;
  std::string name;
  Routine::Handle handle;
  WaitKind wait = WaitKind::None;
  double until = 0;
  std::function<bool()> condition;
  std::shared_ptr<void> tween;
  std::weak_ptr<RoutineState> other;
  std::uint64_t suspendFrame = 0;
  bool running = false;
  bool done = false;
  std::exception_ptr error;
};

class Scheduler {
 public:
  Scheduler() = default;
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Runs the routine up to its first wait. Returns an empty handle if it ended at once or
  // its object is hidden (which is logged, as starting there is a mistake).
  RoutineHandle Start(Component& owner, Routine routine, std::string name);
  void Stop(const RoutineHandle& routine);
  void StopByName(const Component& owner, std::string_view name);
  void StopAll(const Component& owner);
  // Every routine of every component of the object (it was hidden or destroyed).
  void StopForObject(const GameObject& object);
  void StopEverything();
  bool IsRunning(const Component& owner, std::string_view name) const;

  // Resumes routines waiting for game or real time, the next frame, a tween or a condition.
  void ResumeTimed();
  // Resumes routines waiting for the end of the frame.
  void ResumeEndOfFrame();
  size_t Count() const;

 private:
  void Resume(const std::shared_ptr<RoutineState>& s);
  void Finish(RoutineState& s);
  void Compact();
  bool Ready(const RoutineState& s) const;
  std::vector<std::shared_ptr<RoutineState>> routines_;
  bool needsCompact_ = false;
};

}  // namespace eng
