// A motion a designer authors on a level object (a platform that slides, an enemy that
// bobs): one tween of the object's own position, rotation or scale, configured in the
// scene. Enemies pause it when frozen and restart it when set going.
//
// Scene fields: "Kind" ("LocalMove", "Move", "LocalRotate", "Scale"), "EndValue",
// "Duration" (s), "Ease" (name), "Loops" (-1 for ever), "LoopType" ("Restart", "Yoyo"),
// "Delay" (s), "IsRelative" (EndValue is added to the start), "AutoPlay".
#pragma once

namespace eng {
class Rigidbody2D;
}

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

enum class TweenKind { LocalMove, Move, LocalRotate, Scale };

class TweenAnimation : public eng::Component {
 public:
  TweenKind Kind = TweenKind::LocalMove;
  eng::Vec3 EndValue{};
  float Duration = 1;
  std::string Ease = "OutQuad";
  int Loops = 1;
  eng::LoopType LoopType = eng::LoopType::Restart;
  float Delay = 0;
  bool IsRelative = false;
  bool AutoPlay = true;

  void Start() override;
  void Update() override;

  // Starts the motion from its beginning, or resumes it where a pause held it.
  void DOPlay();
  // Holds the object where it is.
  void DOPause();
  // Jumps a finite motion to its end (an endless one is left as it is), then stops it.
  void DOComplete();
  void DOKill();
  bool IsPlaying() const { return playing_; }
  bool IsPaused() const { return paused_; }

 private:
  // Runs on its own clock (game time) so that a pause holds it exactly where it stands.
  void Begin();
  // The object's kinematic body, which the motion moves by velocity; nullptr for none.
  eng::Rigidbody2D* Carrier() const;
  void Halt();  // a kinematic body stops where it is
  void Apply(float eased);
  eng::Vec3 Read() const;
  eng::Vec3 start_{}, end_{};
  eng::Ease ease_ = eng::Ease::OutQuad;
  float time_ = 0;       // within the current cycle
  float delayLeft_ = 0;
  int cycle_ = 0;
  bool started_ = false;  // a motion exists (running or paused)
  bool playing_ = false;
  bool paused_ = false;
};
