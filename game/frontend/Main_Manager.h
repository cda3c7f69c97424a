// The main menu scene's controller: progress lists, menu music, sign-in, the main window or
// the stage tab after a level, the back key, and the level start.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Text.h"

class Tab_Manager;

class Main_Manager : public eng::Component {
 public:
  // The one in the loaded scene; never made on demand.
  static Main_Manager* In();

  eng::Handle<Tab_Manager> _Tab;
  eng::Handle<eng::GameObject> Main_Window;
  eng::Handle<eng::Text> Coin_Text;

  void Awake() override;
  void Start() override;
  void Update() override;

  void Init_MainData();
  void Click_Tab(const std::string& _tab);
  void Change_Tab(const std::string& _tab);
  // Starts the level named by the transient "Now_Stage" and "Now_Level"; a level whose scene
  // is not built yet opens a "coming soon" popup instead.
  void Go_Stage();
  void Update_Coin();
  void Click_Achievement();
  void Click_Login();
  void Click_Start();
  void Click_TestScene(const std::string& _sceneName);

  // The popup text for a level that cannot be started yet.
  static constexpr const char* kComingSoon = "Coming soon!";
  // Whether the scene "Level_<stage>_<level>" is among the game's scenes.
  static bool LevelSceneExists(const std::string& _stage, const std::string& _level);

 private:
  eng::Routine Start_CRT();
  void Back_Key();
};
