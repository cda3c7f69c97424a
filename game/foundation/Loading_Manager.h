// Scene changes behind a curtain: close it, load in the background, open it once loaded.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "game/foundation/Singleton.h"

namespace Brindle {

class Loading_Manager : public Singleton<Loading_Manager> {
 public:
  eng::Handle<eng::GameObject> _Window;  // the curtain; its animation states "In" and "Out"
  eng::Handle<eng::GameObject> Left_Screen;
  eng::Handle<eng::GameObject> Right_Screen;

  void Awake() override;
  // A change already under way is replaced by this one (its load is not cancelled).
  void Load_Scene(const std::string& _sceneName);
  bool IsLoading() const { return IsRoutineRunning("LoadScene_CRT"); }
  // Told when a change fails to load (the scene that asked for it stays).
  static constexpr const char* kLevelFailed = "This level could not be loaded.";
  static constexpr const char* kSceneFailed = "This screen could not be loaded.";

 private:
  eng::Routine LoadScene_CRT(std::string sceneName);
  eng::Routine Close_CRT();
  void PlayCurtain(const std::string& state);
};

}  // namespace Brindle
