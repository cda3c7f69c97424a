// One level button of the stage tab: label, lock, earned medals, gold leaf, the level's three
// thresholds and the level its clear unlocks; after a first clear it plays the clear effect.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Text.h"

class MenuStage;

class StageLevel : public eng::Component {
 public:
  std::string LevelName = "1";
  std::string NextStage_Name = "1";
  std::string NextLevel_Name = "1";
  int Bronze_ClearTime = 60;
  int Silver_ClearTime = 30;
  int Gold_ClearTime = 15;
  eng::Handle<MenuStage> _Stage;
  bool IsSelected = false;
  eng::Handle<eng::GameObject> GoldLeaf;
  eng::Handle<eng::Text> Level_Text;
  eng::Handle<eng::GameObject> Coin_Set;
  eng::Handle<eng::GameObject> Bronze_Coin;
  eng::Handle<eng::GameObject> Silver_Coin;
  eng::Handle<eng::GameObject> Gold_Coin;
  eng::Handle<eng::GameObject> Lock_Panel;

  void OnDisable() override;

  void Update_Level();
  void Select_Level(eng::GameObject* _level);
  void Lock();
  void UnLock();
  void Update_ClearInfo(const std::string& _stageLevelName);
  void Show_GoldLeaf();
  void Effect_ClearLevel();
  void Open_Lock();

 private:
  eng::Routine Clear_CRT();
  eng::Routine OpenLock_CRT();
};

// The medal rule: each medal on its own, strictly under its threshold.
struct Medals {
  bool gold = false, silver = false, bronze = false;
};
Medals MedalsFor(float bestTime, int gold, int silver, int bronze);
