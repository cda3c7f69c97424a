// The stage tab: one cover per stage, entered with a second tap onto its level buttons; it
// also replays a level's medal and the opening of the next level or stage after a first clear.
#pragma once

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

class StageLevel;

class MenuStage : public eng::Component {
 public:
  std::string StageName = "1";
  eng::Handle<eng::GameObject> _Cover;  // Button and CanvasGroup
  eng::Handle<eng::Animator> _CoverAnim;
  eng::Handle<eng::GameObject> Level_Set;  // its children are the stage's level buttons
  eng::Handle<eng::GameObject> _Lock;      // with an Image
};

class StageLevelSet : public eng::Component {
 public:
  std::string StageName = "1";
};

class StageStamp : public eng::Component {
 public:
  void Hide();
};

class StageTab_Manager : public eng::Component {
 public:
  // The one in the loaded scene, shown or not; never made on demand.
  static StageTab_Manager* In();

  std::string Selected_Stage;
  eng::Handle<eng::GameObject> _Box;
  eng::Handle<eng::GameObject> Stage_Set;
  eng::Handle<eng::GameObject> Level_Set;
  eng::Handle<eng::GameObject> LevelClear_Effect;  // child "Sprite" with an Image
  eng::Handle<eng::GameObject> StageInfo_Window;   // with a StageInfo
  eng::Handle<eng::GameObject> StageChange_Effect;
  // A line under the levels that says how to open what the player just tapped (child "Text").
  eng::Handle<eng::GameObject> Lock_Hint;
  static constexpr float kLockHintSeconds = 2.5f;

  void Awake() override;

  void Active_Window(bool _on);
  void Update_StageSet();
  void Active_StageSet(const std::string& _stage);
  void Click_StageSet(MenuStage* _stg);
  void Click_StageSet(const std::string& _stage);
  void Active_Level(bool _on);
  void Active_StageInfo(StageLevel* _stageLevel);
  void Effect_LevelClear(StageLevel* _lv);
  void Unlock_StageLevel(const std::string& _stage, const std::string& _level);
  void Unlock_Stage(const std::string& _stage);
  MenuStage* Find_MenuStage(const std::string& _stage) const;
  void Click_Lock();
  // A closed stage's lock was tapped: the sound, a shake and what opens the stage.
  void Click_StageLock(eng::GameObject* _lock);
  // Shows the hint line for a while; a new hint replaces the one shown.
  void Show_LockHint(const std::string& _text);
  // What a player must do to open the level "Stage_Level", read from the button whose clear
  // opens it: "Clear Level 1-3 in 01:20 or less to open". Empty when no button opens it.
  std::string UnlockCondition(const std::string& _stage, const std::string& _level) const;

  // Event-list forms: a cover's button passes its own object.
  void Click_StageSetObject(eng::GameObject* _cover);

 private:
  eng::Routine UnlockStage_CRT(std::string _stage);
  eng::Routine LockHint_CRT();
};

// A tapped locked thing shakes for a moment and always comes back to where it rests.
void ShakeLocked(eng::GameObject& obj);
// "1_3" reads "Level 1-3", "1_Boss" reads "Stage 1 Boss".
std::string LevelTitle(const std::string& _stage, const std::string& _level);

// Ends a first-clear replay: the input block goes away and the two transient keys are removed.
void FinishClearReplay();

// Cuts a first-clear replay short where it stands (the tab closed under it): its routines stop,
// a stage lock it was shaking goes away and the replay ends, so the menu is left as the replay
// would have left it and nothing plays again next time. Does nothing when no replay runs.
void CutClearReplay();
