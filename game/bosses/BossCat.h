// The giant cat of stage 1's boss level. It keeps ahead of the girl and, on its draws, leaps,
// spins and rolls back over where she is, or leaps and drops a kitten. It takes no damage:
// the level's triggers start each phase and send it away.
//
// Geometry: the cat and the girl share one horizontal space (the cat's parent sits at x 0),
// so the cat's local X and her X compare. Every move aims at her X as it is when the move
// starts; heights not named keep the cat's own.
//
// Scene fields: "Phase", "BuCatRideBaby_Per", "Attack_Per", "Chulsan_Per", "Cat_Prefab",
// "RideBuCatBaby_Prefab", "Spawn_On_Cue", "Hold".
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"

class BossCat : public eng::Component {
 public:
  int Phase = 1;                    // Attack_CRT reads it: phase 2 rolls four times
  float BuCatRideBaby_Per = 105;    // a drop above this draw is the rarer kitten
  float Attack_Per = 99;            // a running draw above this starts a spin attack
  float Chulsan_Per = 95;           // else above this, a spawn jump
  eng::Prefab Cat_Prefab;
  eng::Prefab RideBuCatBaby_Prefab;
  // Drops come only from the level's cues (Drop_Kitten, Drop_RideBaby): a draw that would
  // start a spawn jump keeps the cat running. Off by default.
  bool Spawn_On_Cue = false;
  // While set the cat runs without drawing: it finishes the move it is in and starts no other.
  bool Hold = false;

  // One step of a scripted sequence. Offsets are from the girl's X when the step starts.
  struct Step {
    std::string anim;                    // empty: the animation goes on
    std::string sound;                   // empty: none
    std::optional<float> place;          // set the cat at once at X + this
    std::optional<float> jumpTo;         // jump tween to X + this (Linear)
    float jumpHeight = 0;
    int jumpHops = 0;
    float jumpTime = 0;
    bool reset = false;                  // rotation to zero before the spin
    float spin = 0;                      // degrees; 0: no spin
    float spinTime = 0;
    std::optional<float> sweepTo;        // local X tween to X + this (default ease)
    float sweepTime = 0;
    float wait = 0;                      // seconds before the next step
  };
  // The 37 steps of the third phase, in order.
  static const std::vector<Step>& Phase3_Steps();

  void Awake() override;

  void Active_Boss();
  void Active_Boss_2();
  void Active_Boss_3();
  void Out_Boss();
  void Stop_Boss();
  // Level cues: the cat finishes what it is doing, then leaps and drops the kitten named.
  void Drop_Kitten();
  void Drop_RideBaby();
  // A level cue as well: the cat finishes what it is doing, then makes its spin attack, held
  // or not. A level paces a phase with these and the drops.
  void Attack_Boss();
  void Hold_Boss() { Hold = true; }
  void Free_Boss() { Hold = false; }

  eng::Routine BackJump_CRT();
  eng::Routine Run_CRT(float _distanceX);
  eng::Routine Attack_CRT();
  // `_drop`: -1 draws the kitten, 0 the usual one, 1 the rarer one.
  eng::Routine ChulsanJump_CRT(int _drop = -1);
  eng::Routine AttackAfterHide_CRT();
  eng::Routine Attack_3_CRT();

  // Where the draws come from (0 to 100, both ends possible); tests pin them.
  void SetDrawSource(std::function<float()> source) { draw_ = std::move(source); }
  // How many kittens this cat has dropped.
  int Drops() const { return drops_; }
  // The step of the third phase under way (1 to 37), 0 before it and after it ends.
  int Attack_3_Step() const { return step3_; }

 private:
  float Draw() const;
  float PlayerX() const;        // her local X
  float PlayerWorldX() const;
  void PlayAnim(const std::string& state);
  void Sound(const std::string& name) const;
  // The moves of the tables, all in the cat's local space.
  void JumpTo(float x, float height, int hops, float duration, bool linear);
  void Spin(float angle, float duration, bool reset);
  void SweepTo(float x, float duration);
  void PlaceAt(float x);
  void DoStep(const Step& step);
  void StartRun();

  std::function<float()> draw_;
  eng::Handle<eng::Animator> anim_;
  eng::Tween spin_;
  int pendingDrop_ = -1;  // a cue that came while the cat was busy
  bool pendingAttack_ = false;
  int drops_ = 0;
  int step3_ = 0;
};
