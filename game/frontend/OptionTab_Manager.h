// The options tab: sound, quality and sign-in toggles, the game-services screens, the opening
// replay and the data reset.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Toggle.h"

class OptionTab_Manager : public eng::Component {
 public:
  eng::Handle<eng::Toggle> Sound_TG;
  eng::Handle<eng::Toggle> Quality_TG;
  eng::Handle<eng::Toggle> Google_TG;
  eng::Handle<eng::GameObject> SoundOff_Mark;

  void Active_Window(bool _on);
  void Update_Option();
  void Change_SoundToggle(bool _isOn);
  void Click_Toggle(eng::GameObject* _tg);
  void Apply_Option();
  void Click_Opening();
  void Click_Reset();
  void Click_Achieve();
  void Click_Leaderboard(const std::string& _name);

  // The reset cannot be undone, so its question says what goes.
  static constexpr const char* kResetQuestion =
      "RESET ALL DATA?\nOpened levels, best times, medals, gold leaves and records are lost for good.";

  // The yes answers of the two questions.
  void Replay_Opening();
  void Reset_Data();
};
