// The director of one level scene: restores the run from transient memory, plays the start
// sequence, counts the play time, takes hits and knocks the girl down, records checkpoints
// and the gold leaf, clears the level and leads back to the menu. It also carries the
// camera operations and the shared material animations of the level.
//
// Scene fields: "STATE", "_VirtualCamera", "_Player", "_UI", "HP", "PlayTime",
// "SpriteGlow_Mat", "SpriteOutline_Mat", "Gra".
#pragma once

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/render/FollowCamera.h"
#include "engine/render/Renderer.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "game/foundation/RunMemory.h"
#include "game/foundation/Singleton.h"
#include "game/play/DirectorState.h"

class Player;
class PlayerControl;
class CheckPoint;
class GoldLeaf;
class PlayUI_Manager;
class Remember;

class Play_Manager : public SingletonOnce<Play_Manager> {
 public:
  // One of DirectorState's words.
  std::string STATE = DirectorState::Ready;
  std::string StageLevel;  // "1_2": set by the start sequence
  eng::Handle<eng::FollowCamera> _VirtualCamera;
  eng::Handle<Player> _Player;
  eng::Handle<PlayUI_Manager> _UI;  // the scene's HUD when not configured
  int HP = 3;                       // lives left in this scene
  float PlayTime = 0;               // seconds of play in this run, across retries
  int Run_Coin = 0;                 // coins taken in this run, kept from the checkpoint on a retry
  std::shared_ptr<eng::Material> SpriteGlow_Mat;
  std::shared_ptr<eng::Material> SpriteOutline_Mat;
  float Gra = 0;  // outline angle, degrees; grows by 3 a frame

  void Awake() override;
  void Start() override;
  // Leaving a level by any way (menu, retry, a scene change from elsewhere) unpauses the game.
  void OnDestroy() override;

  // ---- operations reached by the player, level objects, bosses and the HUD ----
  // Ignored once the run is over: after the goal, on a knock-down, and while a retry or the
  // way back to the menu is under way, so a clear's run-out can never count as a death.
  void Hit_Damage(int _damage);
  // Whether hits still count in the current STATE.
  bool TakesHits() const;
  // An enemy (or the receiver its SendOnTrigger names) gets "Hit_Damage"; other tags nothing.
  void Shout_Hit(eng::GameObject* _object);
  // A coin was taken: it counts while the level plays (not after the goal) and shows in the
  // HUD; a clear adds the run's coins to the player's purse ("User_Coin").
  void Add_Coin();
  void Check_Point(CheckPoint* _check);
  // The first checkpoint whose object is named exactly `_name`; nullptr when none.
  CheckPoint* Get_CheckPoint(const std::string& _name) const;
  void Get_GoldLeaf(GoldLeaf* _goldLeaf);
  void Clear();
  // To the boss finish scene after a boss level, else to the menu, behind the curtain.
  void Go_Main();
  void Trigger_Warning();
  void Trigger_BossIn();
  // The girl stands still, out of the player's hands; the state is left as it is.
  void Trigger_Stop();
  void Trigger_Play();
  void Reverse(eng::GameObject* _obj);
  void Warning_Ururu(eng::GameObject* _object);
  // A jump request without counting a jump (the HUD's button counts).
  void Click_Jump();
  void Play_SFX(const std::string& _soundName);
  void Re_Game();

  // ---- camera: tweened over 2 s and remembered for a retry (except the follow target) ----
  void Change_CameraScreenX(float _value);
  void Change_CameraScreenY(float _value);
  void Change_CameraFieldOfView(float _value);
  void Change_CameraFollow(eng::GameObject* _follow);
  // One shake of 31 frames; `_time` is not used. Start by name: StartRoutine(Shake_Camera(t), "Shake_Camera").
  eng::Routine Shake_Camera(float _time);

  // ---- routines (started by the director itself) ----
  eng::Routine Start_CRT();
  eng::Routine PlayTimer_CRT();
  eng::Routine KnockDown_CRT();
  eng::Routine Check_CRT();
  eng::Routine Clear_CRT();
  eng::Routine SpriteGlow_CRT();
  eng::Routine SpriteOutline_CRT();

  // The player's controller, through `_Player`; nullptr when the scene lacks one.
  PlayerControl* Ctrl() const;
  PlayUI_Manager* UI() const;

 private:
  // One error line naming the scene and the missing piece, once per piece.
  void Missing(const std::string& piece) const;
  void StopMusicSource() const;
  void StopEnemies() const;
  void PlayOnPlayer(const std::string& state) const;
  // The steps of Start_CRT, in order.
  void RestoreCamera(const RunMemory::Resume& resume);
  std::string NameTheLevel(Remember& memory);
  void StartMusic(Remember& memory, const std::string& stage);
  void ShowTimes(const RunMemory::Resume& resume);
  bool PlaceAtCheckPoint(const RunMemory::Resume& resume);
  void BeginRun();
  eng::Tween screenXTween_, screenYTween_, fovTween_;
};
