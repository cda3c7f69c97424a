// The level info window of the main menu; the clear window of a level carries the same
// component and fills the same marks and texts.
//
// Scene fields: "StageInfo_Box", "StageInfo_Leaderboard", "GoldLeaf_BG", "GoldLeaf",
// "ClearTime_Text", "ClearTime_Gold", "ClearTime_Silver", "ClearTime_Bronze", "Clear_Gold",
// "Clear_Silver", "Clear_Bronze".
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

class StageLevel;

class StageInfo : public eng::Component {
 public:
  eng::Handle<eng::GameObject> StageInfo_Box;          // the sliding panel
  eng::Handle<eng::GameObject> StageInfo_Leaderboard;  // may be absent
  eng::Handle<eng::GameObject> GoldLeaf_BG;            // empty leaf slot
  eng::Handle<eng::GameObject> GoldLeaf;               // collected leaf
  eng::Handle<eng::Text> ClearTime_Text;
  eng::Handle<eng::Text> ClearTime_Gold;
  eng::Handle<eng::Text> ClearTime_Silver;
  eng::Handle<eng::Text> ClearTime_Bronze;
  eng::Handle<eng::GameObject> Clear_Gold;  // earned medal marks
  eng::Handle<eng::GameObject> Clear_Silver;
  eng::Handle<eng::GameObject> Clear_Bronze;

  // The menu's level info window, for one level button.
  void Active_Window(StageLevel* _stageLevel);
  void Update_StageInfo(StageLevel* _stageLevel);
  void Close_Window();
  void Show_StageLeaderboard();
  void Go_Stage();

  // "??:??:??": a level without a best time.
  static constexpr const char* kNoTime = "??:??:??";
};
