/*
 * Plays one authored tween on its own clock. DOPlay begins or resumes it, Begin fixes both end
 * values, and Update turns elapsed time into a cycle and an eased fraction that Apply puts on the
 * object. Three flags carry the state: started_ says a motion exists, playing_ lets Update advance
 * it, and paused_ also holds back a motion not yet begun.
 */
#include "game/level/enemies/TweenAnimation.h"

#include "engine/physics/Rigidbody2D.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"

GL_REFLECT(TweenAnimation) {
  r.EnumField("Kind", &TweenAnimation::Kind,
              {{"LocalMove", TweenKind::LocalMove},
               {"Move", TweenKind::Move},
               {"LocalRotate", TweenKind::LocalRotate},
               {"Scale", TweenKind::Scale}});
  r.Field("EndValue", &TweenAnimation::EndValue);
  r.Field("Duration", &TweenAnimation::Duration);
  r.Field("Ease", &TweenAnimation::Ease);
  r.Field("Loops", &TweenAnimation::Loops);
  r.EnumField("LoopType", &TweenAnimation::LoopType,
              {{"Restart", eng::LoopType::Restart}, {"Yoyo", eng::LoopType::Yoyo}});
  r.Field("Delay", &TweenAnimation::Delay);
  r.Field("IsRelative", &TweenAnimation::IsRelative);
  r.Field("AutoPlay", &TweenAnimation::AutoPlay);
  r.Op("DOPlay", &TweenAnimation::DOPlay);
  r.Op("DOPause", &TweenAnimation::DOPause);
  r.Op("DOComplete", &TweenAnimation::DOComplete);
  r.Op("DOKill", &TweenAnimation::DOKill);
}

void TweenAnimation::Start() {
  // An enemy may have frozen it before its first frame; then it waits for the enemy's Play.
  if (AutoPlay && !paused_ && !started_) DOPlay();
}

// Three cases: a paused motion goes on with its time and cycle intact, one already running is left
// alone, and one not begun or already killed starts afresh.
void TweenAnimation::DOPlay() {
  if (started_ && paused_) {
    paused_ = false;
    playing_ = true;
    return;
  }
  paused_ = false;
  if (!started_) Begin();
}

void TweenAnimation::DOPause() {
  paused_ = true;
  playing_ = false;
  Halt();
}

eng::Rigidbody2D* TweenAnimation::Carrier() const {
  // Only a kinematic body counts; with any other type the transform is written directly.
  auto* body = gameObject().GetComponent<eng::Rigidbody2D>();
  return body && body->GetBodyType() == eng::BodyType::Kinematic ? body : nullptr;
}

void TweenAnimation::Halt() {
  // A body keeps the last velocity it was given, so without this it would drift on after a pause.
  if (eng::Rigidbody2D* body = Carrier()) body->SetVelocity({0, 0});
}

void TweenAnimation::DOComplete() {
  // An endless motion has no end to jump to.
  if (!started_ || Loops < 0) return;
  const int cycles = std::max(1, Loops);
  // A yoyo with an even number of cycles ends where it began: 2 cycles give 0, 3 give 1.
  const bool endsBack = LoopType == eng::LoopType::Yoyo && cycles % 2 == 0;
  Apply(endsBack ? 0.0f : 1.0f);
  DOKill();
}

void TweenAnimation::DOKill() {
  started_ = playing_ = paused_ = false;
  Halt();
}

void TweenAnimation::Begin() {
  if (auto parsed = eng::ParseEase(Ease)) {
    ease_ = *parsed;
  } else {
    eng::Log::Error("TweenAnimation \"" + transform().Path() + "\": unknown ease \"" + Ease + "\", OutQuad used");
    ease_ = eng::Ease::OutQuad;
  }
  // The start is read here, before the delay runs, and again on each fresh begin. A relative move
  // of 2 played twice thus goes from 0 to 2, then from 2 to 4.
  start_ = Read();
  end_ = IsRelative ? start_ + EndValue : EndValue;
  time_ = 0;
  cycle_ = 0;
  delayLeft_ = Delay;
  started_ = playing_ = true;
}

void TweenAnimation::Update() {
  if (!playing_) return;
  float dt = eng::Time::Delta();
  if (delayLeft_ > 0) {
    delayLeft_ -= dt;
    if (delayLeft_ > 0) return;
    // Time left over from the delay goes into the motion: with 0.01 s to wait and a frame of 0.016
    // s, 0.006 s count.
    dt = -delayLeft_;
    delayLeft_ = 0;
  }
  time_ += dt;
  // Any negative count means endless, and 0 is treated as one cycle.
  const int cycles = Loops < 0 ? -1 : std::max(1, Loops);
  auto backwards = [&](int cycle) { return LoopType == eng::LoopType::Yoyo && cycle % 2 == 1; };
  // Loops because a long frame can span several cycles: with Duration 1, a time of 2.5 moves on
  // two cycles and leaves 0.5.
  while (Duration <= 0 || time_ >= Duration) {
    if (cycles > 0 && cycle_ + 1 >= cycles) {
      Apply(backwards(cycle_) ? 0.0f : 1.0f);
      DOKill();
      return;
    }
    time_ = Duration <= 0 ? 0 : time_ - Duration;
    ++cycle_;
    if (Duration <= 0) break;  // an endless motion of no length just shows its end
  }
  const float u = Duration > 0 ? time_ / Duration : 1;
  // On the way back the fraction is mirrored before easing, so 0.25 is evaluated as 0.75 and the
  // object retraces the same curve.
  Apply(eng::Evaluate(ease_, backwards(cycle_) ? 1 - u : u));
}

eng::Vec3 TweenAnimation::Read() const {
  const eng::Transform& t = transform();
  switch (Kind) {
    case TweenKind::Move: return t.Position();
    // Angles are blended as plain numbers, so going from 0 to 360 makes a full turn.
    case TweenKind::LocalRotate: return t.LocalEuler();
    case TweenKind::Scale: return t.LocalScale();
    case TweenKind::LocalMove: break;
  }
  return t.LocalPosition();
}

void TweenAnimation::Apply(float eased) {
  const eng::Vec3 v = eng::Lerp(start_, end_, eased);
  eng::Transform& t = transform();
  // A kinematic body is moved by its velocity instead of being put in place: what stands
  // on it is carried, and its velocity is what a rider's landing is measured against. The
  // body reaches this frame's point over the coming frame.
  if (eng::Rigidbody2D* body = Carrier(); body && (Kind == TweenKind::Move || Kind == TweenKind::LocalMove)) {
    const float dt = eng::Time::Delta();
    const eng::Vec3 now = Kind == TweenKind::Move ? t.Position() : t.LocalPosition();
    // With no frame time there is no velocity to work out, so the switch below places the object
    // directly.
    if (dt > 0) {
      const eng::Vec3 s = t.Parent() ? t.Parent()->LossyScale() : eng::Vec3{1, 1, 1};
      // Distance over frame time: at scale 1, a gap of 0.1 with a dt of 0.02 gives a velocity of
      // 5.
      body->SetVelocity({(v.x - now.x) * s.x / dt, (v.y - now.y) * s.y / dt});
      return;
    }
  }
  switch (Kind) {
    case TweenKind::Move: t.SetPosition(v); return;
    case TweenKind::LocalRotate: t.SetLocalEuler(v); return;
    case TweenKind::Scale: t.SetLocalScale(v); return;
    case TweenKind::LocalMove: t.SetLocalPosition(v); return;
  }
}
