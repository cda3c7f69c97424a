// The tentacle boss of stage 2. It has no health: the level's triggers start each phase
// (entrance, hovering, the creeping tentacle, the taunting pair, the arena), and the end of
// the arena plays its defeat and hands the girl back to the player. Everything runs as
// timed routines on this component, so "Stop_Boss" at a knock-down ends it all at once.
//
// Scene fields: "Tentacle_1", "Tentacle_2_0", "Tentacle_2_1", "Taunt_Window",
// "White_Window", "Burning", "Shadow_List", "Phase3_Center", "Phase3_SideTentacleSet",
// "Phase3_BlockSet". The animator is this object's own, taken on the first frame.
//
// The camera: "Fight_FieldOfView", "Fight_ScreenX" and "Fight_ScreenY" frame the fight after
// the entrance (115 degrees, 0.45, 0.8 unless the level asks for a closer view). With
// "Arena_View" set, the arena is watched through that object (one that keeps to the girl,
// Boss2ArenaView) at "Arena_FieldOfView", "Arena_ScreenX" and "Arena_ScreenY" instead of
// through Phase3_Center.
//
// A put-back during the chase never leaves her at the creeping tentacle's tip: the tip is set
// "Creep_PutBack_Gap" units behind her and creeps on after a second, so one mistake costs one
// heart.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

class Boss_2 : public eng::Component {
 public:
  eng::Handle<eng::Animator> _Anim;
  eng::Handle<eng::GameObject> Tentacle_1;    // creeps along the level behind the girl
  eng::Handle<eng::GameObject> Tentacle_2_0;  // the upper one of the taunting pair
  eng::Handle<eng::GameObject> Tentacle_2_1;  // the lower one
  eng::Handle<eng::GameObject> Taunt_Window;  // UI with a canvas group
  eng::Handle<eng::GameObject> White_Window;  // UI image, the defeat's flash
  eng::Handle<eng::GameObject> Burning;       // the flames; also what the flame puffs copy
  std::vector<eng::Handle<eng::GameObject>> Shadow_List;  // the two shadow copies
  eng::Handle<eng::GameObject> Phase3_Center;  // the arena: "Center" and "Posi_0".."Posi_3"
  eng::Handle<eng::GameObject> Phase3_SideTentacleSet;
  eng::Handle<eng::GameObject> Phase3_BlockSet;
  float Fight_FieldOfView = 115;
  float Fight_ScreenX = 0.45f;
  float Fight_ScreenY = 0.8f;
  eng::Handle<eng::GameObject> Arena_View;
  float Arena_FieldOfView = 115;
  float Arena_ScreenX = 0.5f;
  float Arena_ScreenY = 0.5f;
  float Creep_PutBack_Gap = 14;

  void Start() override;
  void Update() override;

  // ---- reached from the level's triggers and the director ----
  void Intro_Boss();
  void Active_Boss();
  void Active_Tentacle_1();
  void Active_Phase_2();
  void End_Phase_2();
  void Active_Phase_3();
  void Stop_Boss();

  // ---- routines ----
  eng::Routine Intro_CRT();
  eng::Routine Phase_1_CRT();
  eng::Routine Phase_2_CRT();
  eng::Routine Phase_2_Tentacle_CRT();
  eng::Routine Phase_2_Pattern_CRT();
  eng::Routine Phase_3_CRT();
  eng::Routine Clear_CRT();

  // Every move the boss itself starts in the arena and its defeat, in order, for the
  // arena's tests and for tracing a fight: when (game time), what, where to and how long.
  struct Move {
    double time = 0;
    std::string kind;  // "jump", "move", "slam" (local height), "idle jump back"
    eng::Vec3 target{};
    float duration = 0;
  };
  const std::vector<Move>& Moves() const { return moves_; }
  // The spot left empty in each dice turn so far (0 to 3).
  const std::vector<int>& DiceMemory() const { return dice_; }

 private:
  eng::GameObject* PlayerObject() const;
  eng::Vec3 PlayerPosition() const;
  eng::Vec3 CentrePosition() const;
  eng::Vec3 SpotPosition(int spot) const;
  void PlayOnPlayer(const std::string& state) const;
  void Play(const std::string& state);
  void Shake(float amount) const;
  void Jump(eng::Vec3 to, float duration, const char* kind = "jump");
  void MoveTo(eng::Vec3 to, float duration, const char* kind = "move");
  void SlamDown(float duration);
  void FlamePuff();
  void TintTentacles(float f) const;
  // The boss's own hurt areas: off once it is beaten, since its tumble is random.
  void SetHurting(bool on) const;
  // The shadows the dice drops use; one error line when the list holds fewer than two.
  std::vector<eng::GameObject*> Shadows();

  // Sets the creeping tentacle's tip `gap` units behind x and starts its creep again.
  void CreepFrom(float x, float gap, float delay);
  void FightFraming() const;

  std::vector<Move> moves_;
  std::vector<int> dice_;
  bool shadowsReported_ = false;
  eng::Handle<eng::GameObject> followBeforeArena_;
  bool creeping_ = false;
  int putBacksSeen_ = 0;
};
