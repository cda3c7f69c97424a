// The first global service: frame rate and screen sleep policy, scene changes without the
// curtain, one delayed callback, a short time-scale pulse, vibration, orientation, quitting.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "game/foundation/Singleton.h"

enum class ScreenOrientation { Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 3, LandscapeRight = 4, AutoRotation = 5 };

class Game_Manager : public Singleton<Game_Manager> {
 public:
  using WaitFunction = std::function<void()>;

  std::string STATE = "Idle";
  WaitFunction WaitFunc;

  void Awake() override;

  // Fades the music out over a second and loads the scene in the background.
  void Load_Scene(const std::string& _sceneName);
  std::string Get_SceneName() const;
  // Calls whatever WaitFunc holds after `wait` seconds of game time (one slot: a newer
  // call replaces the callback for every pending wait).
  void Wait_Function(float wait, WaitFunction callback);
  // Sets the time scale for 0.1 s of game time, then back to 1.
  void Set_Once_TimeScale(float scale);
  void Vibrate();
  void Rotate_Screen(ScreenOrientation orientation);
  void Rotate_Screen_ByNumber(int orientation) { Rotate_Screen(static_cast<ScreenOrientation>(orientation)); }
  // The text between "<cutter>" and "</cutter>"; logs and returns "" when a tag is missing.
  std::string Cut_String(const std::string& content, const std::string& cutter);
  void Quit_Game();
  void Initialize_Game() {}

 private:
  eng::Vec2 SCREENSIZE{1600, 900};
  eng::Routine LoadScene_CRT(std::string name);
  eng::Routine WaitFunction_CRT(float wait);
  eng::Routine TimeScale_CRT(float scale);
};
