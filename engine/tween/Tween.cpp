/*
 * Drives values over time. A Tween is a handle on a shared TweenCore, which holds the timing, the
 * callbacks and an apply function fed with eased progress. Factories such as Value fill a core,
 * and RegisterTween hands it to the engine's TweenManager, whose Advance steps it with scaled or
 * real time. The first step past the delay runs Begin, which captures the start value, so what
 * counts is the target's state then and not at creation. Setting ended stops a tween; Advance
 * takes it off the list afterwards.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

namespace eng {

// ---- Tween handle ----

Tween& Tween::SetEase(Ease ease) {
  if (core_) core_->ease = ease;
  return *this;
}
Tween& Tween::SetDelay(float seconds) {
  // Has no effect once the tween has begun; before that it restarts the whole delay.
  if (core_ && !core_->begun) core_->delay = core_->delayLeft = seconds;
  return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
  if (core_) {
    // Zero is read as one pass; a negative count repeats without end.
    core_->loops = loops == 0 ? 1 : loops;
    core_->loopType = type;
  }
  return *this;
}
Tween& Tween::SetRealtime(bool on) {
  if (core_) core_->realtime = on;
  return *this;
}
Tween& Tween::SetSpeedBased(bool on) {
  if (core_) core_->speedBased = on;
  return *this;
}
Tween& Tween::OnStart(std::function<void()> fn) {
  if (core_) core_->onStart = std::move(fn);
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
  if (core_) core_->onComplete = std::move(fn);
  return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
  if (core_) core_->onUpdate = std::move(fn);
  return *this;
}
Tween& Tween::SetId(const void* id) {
  if (core_) core_->id = id;
  return *this;
}
void Tween::Kill(bool complete) {
  if (!core_ || core_->ended) return;
  if (complete) CompleteTween(*core_);
  // Still needed after CompleteTween, which returns without ending an endless tween.
  core_->ended = true;
}
void Tween::Complete() {
  if (core_ && !core_->ended) CompleteTween(*core_);
}
bool Tween::Active() const { return core_ && !core_->ended; }
float Tween::Duration() const { return core_ ? core_->duration : 0; }
// The time starts over in each cycle, so finished cycles are added: 0.25 s into cycle 2 of a
// one-second tween gives 2.25.
float Tween::Elapsed() const { return core_ ? core_->time + core_->cycle * core_->duration : 0; }

bool TweenCoreEnded(const std::shared_ptr<void>& core) {
  // A null core counts as ended, so a routine waiting on an empty Tween goes on.
  return !core || static_cast<TweenCore*>(core.get())->ended;
}

// ---- stepping ----

namespace {

float Curve(const TweenCore& t, float u) {
  // Progress can land just outside 0..1 through the slack in StepTween; the clamp brings it back
  // before easing. A custom ease wins over the named one.
  u = std::clamp(u, 0.0f, 1.0f);
  return t.customEase ? t.customEase(u) : Evaluate(t.ease, u);
}

void Begin(TweenCore& t) {
  // Set before the callbacks, so that completing the tween from onStart doesn't begin it a second
  // time.
  t.begun = true;
  if (t.captureStart) t.captureStart();
  if (t.speedBased && t.distance) {
    // Until now the duration of a speed-based tween holds its speed: a distance of 10 at speed 5
    // becomes 2 seconds. This follows captureStart because the distance can depend on the captured
    // start.
    const float speed = t.duration;
    t.duration = speed > 0 ? t.distance() / speed : 0;
  }
  if (t.onStart) t.onStart();
}

// Progress shown at the end of cycle `cycle` (0-based) for the loop type.
float CycleEnd(const TweenCore& t, int cycle) {
  // Odd yoyo cycles run backwards, so a yoyo tween with 2 loops ends in cycle 1, back at its start
  // value.
  return (t.loopType == LoopType::Yoyo && cycle % 2 == 1) ? 0.0f : 1.0f;
}

void Finish(TweenCore& t) {
  // Set before the callback, so a Kill or Complete made inside it returns at once and onComplete
  // isn't run again.
  t.ended = true;
  if (t.onComplete) {
    auto fn = t.onComplete;  // the callback may replace or kill this tween
    fn();
  }
}

}  // namespace

void StepTween(TweenCore& t, float dt) {
  if (t.ended) return;
  // The apply functions of object tweens hold a plain Transform pointer, so nothing may be applied
  // once the object is gone.
  if (!t.TargetAlive()) {
    t.ended = true;
    return;
  }
  if (!t.begun) {
    t.delayLeft -= dt;
    if (t.delayLeft > 0) return;
    // Time beyond the delay goes to the tween itself: 0.1 s of delay left and a step of 0.16 s
    // start it with 0.06 s.
    dt = -t.delayLeft;
    t.delayLeft = 0;
    Begin(t);
    // onStart may have killed the tween or destroyed its target.
    if (t.ended || !t.TargetAlive()) return;
  }
  if (t.duration <= 0) {
    // With no duration the tween goes straight to the end value of its last cycle, and the
    // division by duration below is never reached.
    t.apply(Curve(t, CycleEnd(t, std::max(0, (t.loops < 0 ? 1 : t.loops) - 1))));
    if (t.onUpdate) t.onUpdate();
    if (t.loops < 0) return;  // an endless zero-length tween just holds its value
    Finish(t);
    return;
  }
  t.time += dt;
  // Frame times summed in float fall a hair short (60 x 1/60 is 0.9999997): allow for it so
  // a one-second tween at 60 frames a second ends on frame 60.
  constexpr float kSlack = 1e-5f;
  // One long frame may cross several cycles: an endless 0.5 s tween stepped by 1.2 s ends up in
  // cycle 2 at 0.2 s, which is u = 0.4.
  while (t.time + kSlack >= t.duration) {
    if (t.loops >= 0 && t.cycle + 1 >= t.loops) {
      // Pinned to the exact end, so the last value shown is the end value and not one just short
      // of it or past it.
      t.time = t.duration;
      t.apply(Curve(t, CycleEnd(t, t.cycle)));
      if (t.onUpdate) t.onUpdate();
      Finish(t);
      return;
    }
    t.time -= t.duration;
    ++t.cycle;
  }
  float u = t.time / t.duration;
  if (t.loopType == LoopType::Yoyo && t.cycle % 2 == 1) u = 1 - u;
  t.apply(Curve(t, u));
  if (t.onUpdate) t.onUpdate();
}

void CompleteTween(TweenCore& t) {
  // An endless tween has no final value to jump to, so it is left running.
  if (t.ended || t.loops < 0) return;
  if (!t.TargetAlive()) {
    t.ended = true;
    return;
  }
  // A tween still in its delay hasn't captured its start yet, and apply needs it.
  if (!t.begun) Begin(t);
  t.cycle = std::max(0, t.loops - 1);
  t.time = t.duration;
  t.apply(Curve(t, CycleEnd(t, t.cycle)));
  if (t.onUpdate) t.onUpdate();
  Finish(t);
}

// ---- manager ----

void TweenManager::Add(const std::shared_ptr<TweenCore>& core) {
  // A callback may create tweens during a pass. Pushing them onto tweens_ could move the elements
  // being walked, so they wait in added_ and get their first step in the next Advance.
  if (advancing_) {
    added_.push_back(core);
  } else {
    tweens_.push_back(core);
  }
}

void TweenManager::Advance(float scaled, float unscaled) {
  advancing_ = true;
  for (size_t i = 0; i < tweens_.size(); ++i) {
    TweenCore& t = *tweens_[i];
    StepTween(t, t.realtime ? unscaled : scaled);
  }
  advancing_ = false;
  // Ended tweens go only after the loop, which keeps the indexes steady while callbacks kill other
  // tweens.
  std::erase_if(tweens_, [](const std::shared_ptr<TweenCore>& t) { return t->ended; });
  for (auto& a : added_) tweens_.push_back(std::move(a));
  added_.clear();
}

int TweenManager::KillAll(const void* id, bool complete) {
  int n = 0;
  auto kill = [&](std::vector<std::shared_ptr<TweenCore>>& list) {
    for (auto& t : list)
      if (!t->ended && t->id == id) {
        Tween(t).Kill(complete);
        ++n;
      }
  };
  kill(tweens_);
  // Tweens created during the current pass can be killed before their first step.
  kill(added_);
  return n;
}

void TweenManager::Clear() {
  // Handles may outlive the list, so each core is marked ended for Active and WaitTween to see. No
  // onComplete runs.
  for (auto& t : tweens_) t->ended = true;
  for (auto& t : added_) t->ended = true;
  tweens_.clear();
  added_.clear();
}

size_t TweenManager::Count() const {
  size_t n = 0;
  for (const auto& t : tweens_) n += t->ended ? 0 : 1;
  return n + added_.size();
}

Tween RegisterTween(std::shared_ptr<TweenCore> core, float duration) {
  core->duration = duration;
  Engine::Current().Tweens().Add(core);
  return Tween(std::move(core));
}

// ---- factories ----

namespace Tweens {

Tween Value(float from, float to, float duration, std::function<void(float)> set) {
  auto core = std::make_shared<TweenCore>();
  core->apply = [from, to, set](float e) { set(Lerp(from, to, e)); };
  core->distance = [from, to] { return std::fabs(to - from); };
  return RegisterTween(std::move(core), duration);
}

Tween Delay(float seconds, std::function<void()> done) {
  auto core = std::make_shared<TweenCore>();
  // StepTween calls apply without testing it, and an empty std::function would throw.
  core->apply = [](float) {};
  core->onComplete = std::move(done);
  core->ease = Ease::Linear;
  return RegisterTween(std::move(core), seconds);
}

Tween Move(GameObject& obj, Vec3 end, float duration) {
  Transform* t = &obj.transform();
  return To<Vec3>(&obj, [t] { return t->Position(); }, [t](Vec3 v) { t->SetPosition(v); }, end, duration);
}
Tween LocalMove(GameObject& obj, Vec3 end, float duration) {
  Transform* t = &obj.transform();
  return To<Vec3>(&obj, [t] { return t->LocalPosition(); }, [t](Vec3 v) { t->SetLocalPosition(v); }, end,
                  duration);
}
namespace {
// One axis (0 x, 1 y, 2 z) of the local or the world position.
Tween Axis(GameObject& obj, int axis, bool local, float end, float duration) {
  Transform* t = &obj.transform();
  return To<float>(
      &obj,
      [t, axis, local] {
        const Vec3 p = local ? t->LocalPosition() : t->Position();
        return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
      },
      [t, axis, local](float v) {
        // The position is read afresh at each step and one axis replaced, so MoveX and MoveY can
        // run on the same object together.
        Vec3 p = local ? t->LocalPosition() : t->Position();
        (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = v;
        local ? t->SetLocalPosition(p) : t->SetPosition(p);
      },
      end, duration);
}

float ShortWay(float from, float to) {
  // Picks the turn of at most 180 degrees: from 350 to 10 the difference is -340, which becomes
  // 20, so the result is 370. The result may lie outside 0..360 so that Lerp doesn't go the long
  // way round.
  float d = std::fmod(to - from, 360.0f);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return from + d;
}

Tween RotateImpl(GameObject& obj, Vec3 end, float duration, RotateMode mode, bool local) {
  Transform* t = &obj.transform();
  auto core = std::make_shared<TweenCore>();
  core->target = obj.Life();
  core->hasTarget = true;
  core->id = &obj;
  // Shared, because captureStart writes these values and the separate apply and distance functions
  // read them later.
  auto from = std::make_shared<Vec3>();
  auto to = std::make_shared<Vec3>(end);
  core->captureStart = [t, from, to, end, mode, local] {
    *from = local ? t->LocalEuler() : t->Euler();
    // Other modes keep the end as given, so going from 0 to 720 makes two full turns.
    if (mode == RotateMode::Fast) *to = {ShortWay(from->x, end.x), ShortWay(from->y, end.y), ShortWay(from->z, end.z)};
  };
  core->apply = [t, from, to, local](float e) {
    const Vec3 v = Lerp(*from, *to, e);
    local ? t->SetLocalEuler(v) : t->SetEuler(v);
  };
  core->distance = [from, to] { return (*to - *from).Length(); };
  return RegisterTween(std::move(core), duration);
}

Tween JumpImpl(GameObject& obj, Vec3 end, float power, int hops, float duration, bool local) {
  Transform* t = &obj.transform();
  auto core = std::make_shared<TweenCore>();
  core->target = obj.Life();
  core->hasTarget = true;
  core->id = &obj;
  auto from = std::make_shared<Vec3>();
  // At least one hop, or the hop length below would divide by zero.
  hops = std::max(1, hops);
  core->captureStart = [t, from, local] { *from = local ? t->LocalPosition() : t->Position(); };
  core->apply = [t, from, end, power, hops, local](float e) {
    // Each hop rises with OutQuad over half its length and falls back the same way.
    const float hopLen = 1.0f / (2.0f * hops);
    // With 2 hops hopLen is 0.25: at e = 0.25 the phase reaches the top of the first hop, and at
    // 0.5 it wraps to 0, back on the ground.
    float phase = std::fmod(e, 2 * hopLen);
    // Rounding in fmod could leave a remainder at the very end; this makes the jump land exactly
    // on end.
    if (e >= 1.0f) phase = 0;
    const float q = phase < hopLen ? Evaluate(Ease::OutQuad, phase / hopLen)
                                   : Evaluate(Ease::OutQuad, 1 - (phase - hopLen) / hopLen);
    Vec3 p;
    p.x = Lerp(from->x, end.x, e);
    p.z = Lerp(from->z, end.z, e);
    // The base height climbs to end.y along its own OutQuad curve while x and z follow e directly;
    // the hop is added on top.
    p.y = from->y + power * q + (end.y - from->y) * Evaluate(Ease::OutQuad, e);
    local ? t->SetLocalPosition(p) : t->SetPosition(p);
  };
  return RegisterTween(std::move(core), duration);
}
}  // namespace

Tween MoveX(GameObject& obj, float end, float duration) { return Axis(obj, 0, false, end, duration); }
Tween MoveY(GameObject& obj, float end, float duration) { return Axis(obj, 1, false, end, duration); }
Tween LocalMoveX(GameObject& obj, float end, float duration) { return Axis(obj, 0, true, end, duration); }
Tween LocalMoveY(GameObject& obj, float end, float duration) { return Axis(obj, 1, true, end, duration); }
Tween LocalMoveZ(GameObject& obj, float end, float duration) { return Axis(obj, 2, true, end, duration); }

Tween Rotate(GameObject& obj, Vec3 end, float duration, RotateMode mode) {
  return RotateImpl(obj, end, duration, mode, false);
}
Tween LocalRotate(GameObject& obj, Vec3 end, float duration, RotateMode mode) {
  return RotateImpl(obj, end, duration, mode, true);
}

Tween Scale(GameObject& obj, Vec3 end, float duration) {
  Transform* t = &obj.transform();
  return To<Vec3>(&obj, [t] { return t->LocalScale(); }, [t](Vec3 v) { t->SetLocalScale(v); }, end, duration);
}
Tween Scale(GameObject& obj, float end, float duration) { return Scale(obj, Vec3{end, end, end}, duration); }

Tween Jump(GameObject& obj, Vec3 end, float power, int hops, float duration) {
  return JumpImpl(obj, end, power, hops, duration, false);
}
Tween LocalJump(GameObject& obj, Vec3 end, float power, int hops, float duration) {
  return JumpImpl(obj, end, power, hops, duration, true);
}

Tween ShakePosition(GameObject& obj, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
  Transform* t = &obj.transform();
  auto core = std::make_shared<TweenCore>();
  core->target = obj.Life();
  core->hasTarget = true;
  core->id = &obj;
  core->ease = Ease::Linear;
  auto points = std::make_shared<std::vector<Vec3>>();
  // The number of segments: vibrato 10 over 0.55 s gives 5. The minimum of 2 leaves at least one
  // point away from the start.
  const int n = std::max(2, static_cast<int>(std::floor(static_cast<float>(vibrato) * duration)));
  core->captureStart = [t, points, n, strength, randomness, fadeOut] {
    const Vec3 start = t->LocalPosition();
    points->clear();
    points->push_back(start);
    float angle = Random::Range(0.0f, 360.0f);
    float m = strength;
    for (int i = 0; i < n - 1; ++i) {
      // Each point lies roughly opposite the last one, off by up to randomness degrees.
      if (i > 0) angle += 180.0f + Random::Range(-randomness, randomness);
      const float a = angle * kDeg2Rad;
      points->push_back(start + Vec3{std::cos(a) * m, std::sin(a) * m, 0});
      // With strength 1 and 5 segments the offsets are 1, 0.8, 0.6 and 0.4 before the return.
      if (fadeOut) m -= strength / static_cast<float>(n);
    }
    points->push_back(start);  // the last segment returns to the start
  };
  core->apply = [t, points, n](float e) {
    if (points->size() < 2) return;
    const float pos = std::clamp(e, 0.0f, 1.0f) * static_cast<float>(n);
    // At e = 1 pos equals n, one past the last segment; the cap gives segment n - 1 with f = 1,
    // which is the start position again.
    const int seg = std::min(n - 1, static_cast<int>(pos));
    const float f = pos - static_cast<float>(seg);
    t->SetLocalPosition(Lerp((*points)[static_cast<size_t>(seg)], (*points)[static_cast<size_t>(seg) + 1], f));
  };
  return RegisterTween(std::move(core), duration);
}

int KillAll(const Object& target, bool complete) { return Engine::Current().Tweens().KillAll(&target, complete); }

}  // namespace Tweens
}  // namespace eng
