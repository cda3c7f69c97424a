// The tweening facility: a value changes over a duration with an ease. Tweens belong to
// the engine, not to objects: stopping a routine leaves its tweens running, and a tween
// whose target has been destroyed ends quietly without touching it.
//
//   Tweens::Move(obj, {3, 0, 0}, 0.5f).SetEase(Ease::OutBack).OnComplete([] { ... });
#pragma once

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace eng {

class GameObject;
struct TweenCore;

enum class LoopType { Restart, Yoyo };
enum class RotateMode { Fast, FastBeyond360 };

// Handle to a tween; copies refer to the same tween. An empty Tween ignores every call.
class Tween {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<TweenCore> core) : core_(std::move(core)) {}

  Tween& SetEase(Ease ease);
  Tween& SetDelay(float seconds);
  // n cycles in all; -1 loops for ever.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // Runs on real time: keeps going while the time scale is 0.
  Tween& SetRealtime(bool on = true);
  // The duration given becomes a speed in units per second.
  Tween& SetSpeedBased(bool on = true);
  Tween& OnStart(std::function<void()> fn);
  Tween& OnComplete(std::function<void()> fn);
  Tween& OnUpdate(std::function<void()> fn);
  // Identifier for KillAll; factories set it to the target object.
  Tween& SetId(const void* id);

  // Stops it; with complete the end value is applied and the end callback runs first.
  void Kill(bool complete = false);
  // Jumps to the end and calls the end callback (not for endless loops).
  void Complete();
  // Still running (not completed, not killed).
  bool Active() const;
  float Duration() const;
  float Elapsed() const;
  const std::shared_ptr<TweenCore>& Core() const { return core_; }

 private:
  std::shared_ptr<TweenCore> core_;
};

struct TweenCore {
  // Filled by the factory.
  LifeRef target;  // the tween ends quietly once this is gone
  bool hasTarget = false;
  const void* id = nullptr;
  std::function<void()> captureStart;          // reads the start value when the delay ends
  std::function<void(float eased)> apply;      // writes the value for eased progress
  std::function<float()> distance;             // |change|, for speed-based tweens
  std::function<float(float u)> customEase;     // overrides the ease curve when set

  float duration = 0;
  float delay = 0;
  Ease ease = Ease::OutQuad;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  bool realtime = false;
  bool speedBased = false;
  std::function<void()> onStart, onComplete, onUpdate;

  // Run state.
  float delayLeft = 0;
  float time = 0;  // within the current cycle
  int cycle = 0;
  bool begun = false;
  bool ended = false;

  bool TargetAlive() const { return !hasTarget || (target && target->target); }
};

bool TweenCoreEnded(const std::shared_ptr<void>& core);

class TweenManager {
 public:
  void Add(const std::shared_ptr<TweenCore>& core);
  // Advances game-time tweens by `scaled` and real-time ones by `unscaled` seconds.
  void Advance(float scaled, float unscaled);
  // Kills every tween with this id (factories use the target object).
  int KillAll(const void* id, bool complete = false);
  void Clear();
  size_t Count() const;

 private:
  std::vector<std::shared_ptr<TweenCore>> tweens_;
  bool advancing_ = false;
  std::vector<std::shared_ptr<TweenCore>> added_;
};

// Advances one tween by dt (used by the manager; public for tests of the curves).
void StepTween(TweenCore& t, float dt);
void CompleteTween(TweenCore& t);

namespace Tweens {

// Generic: tweens a value of type V from its value when the delay ends to `end`.
template <class V>
Tween To(const Object* target, std::function<V()> get, std::function<void(V)> set, V end, float duration);

// Plain value from `from` to `to`, no target.
Tween Value(float from, float to, float duration, std::function<void(float)> set);
// A timer that only calls back (useful for delayed calls that tween machinery can kill).
Tween Delay(float seconds, std::function<void()> done);

Tween Move(GameObject& obj, Vec3 end, float duration);
Tween LocalMove(GameObject& obj, Vec3 end, float duration);
Tween MoveX(GameObject& obj, float end, float duration);
Tween MoveY(GameObject& obj, float end, float duration);
Tween LocalMoveX(GameObject& obj, float end, float duration);
Tween LocalMoveY(GameObject& obj, float end, float duration);
Tween LocalMoveZ(GameObject& obj, float end, float duration);
Tween Rotate(GameObject& obj, Vec3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
Tween LocalRotate(GameObject& obj, Vec3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
Tween Scale(GameObject& obj, Vec3 end, float duration);
Tween Scale(GameObject& obj, float end, float duration);
// Jump to `end` (world) with hops of `power` height; x and z move linearly.
Tween Jump(GameObject& obj, Vec3 end, float power, int hops, float duration);
Tween LocalJump(GameObject& obj, Vec3 end, float power, int hops, float duration);
// Shakes the local position and returns to it.
Tween ShakePosition(GameObject& obj, float duration, float strength, int vibrato = 10, float randomness = 90,
                    bool fadeOut = true);

int KillAll(const Object& target, bool complete = false);

}  // namespace Tweens

// ---- implementation of the generic factory ----
Tween RegisterTween(std::shared_ptr<TweenCore> core, float duration);

template <class V>
Tween Tweens::To(const Object* target, std::function<V()> get, std::function<void(V)> set, V end, float duration) {
  auto core = std::make_shared<TweenCore>();
  if (target) {
    core->target = target->Life();
    core->hasTarget = true;
    core->id = target;
  }
  auto start = std::make_shared<V>();
  core->captureStart = [get, start] { *start = get(); };
  core->apply = [set, start, end](float e) { set(Lerp(*start, end, e)); };
  core->distance = [get, end] {
    if constexpr (std::is_same_v<V, float>) {
      return std::fabs(end - get());
    } else if constexpr (std::is_same_v<V, Color>) {
      return std::fabs(end.a - get().a);
    } else {
      return (end - get()).Length();
    }
  };
  return RegisterTween(std::move(core), duration);
}

}  // namespace eng
