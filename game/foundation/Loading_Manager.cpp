#include "game/foundation/Loading_Manager.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/reflect/Reflect.h"
#include "game/foundation/Message_Manager.h"
#include "game/foundation/OptionStore.h"
#include "game/foundation/SaveKeys.h"
#include "game/foundation/Sound_Manager.h"

using Brindle::Loading_Manager;

GL_REFLECT(Loading_Manager) {
  r.Field("_Window", &Loading_Manager::_Window);
  r.Field("Left_Screen", &Loading_Manager::Left_Screen);
  r.Field("Right_Screen", &Loading_Manager::Right_Screen);
  r.Op("Load_Scene", &Loading_Manager::Load_Scene);
}

namespace Brindle {

void Loading_Manager::Awake() {
  if (_Window) _Window->SetActive(false);
}

void Loading_Manager::Load_Scene(const std::string& _sceneName) {
  if (auto* popups = Message_Manager::In()) popups->Close_All();
  StopRoutine("LoadScene_CRT");
  eng::RoutineHandle started = StartRoutine(LoadScene_CRT(_sceneName), "LoadScene_CRT");
  if (!started.Running()) {
    eng::Log::Error("Loading_Manager: the scene change to \"" + _sceneName + "\" could not start");
    if (_Window) _Window->SetActive(false);
  }
}

void Loading_Manager::PlayCurtain(const std::string& state) {
  if (!_Window) return;
  if (eng::Animator* a = _Window->GetComponent<eng::Animator>()) a->Play(state, eng::PlayMode::Restart);
}

eng::Routine Loading_Manager::LoadScene_CRT(std::string sceneName) {
  StopRoutine("Close_CRT");  // a change that follows closely keeps the curtain up
  if (_Window) _Window->SetActive(true);
  PlayCurtain("In");
  auto op = eng::Engine::Current().Scenes().LoadAsync(sceneName);
  while (!op->done) {
    co_await eng::NextFrame();
  }
  if (op->failed) {
    // The scene that asked stays; its log line says why. The player is told, and the music
    // the change faded out comes back, so the menu is as it was before the tap.
    if (auto* popups = Message_Manager::In())
      popups->Create_Info(sceneName.rfind("Level_", 0) == 0 ? kLevelFailed : kSceneFailed);
    if (Sound_Manager* sound = Sound_Manager::In()) {
      const OptionStore* options = OptionStore::Find();
      const bool muted = options && options->Has(SaveKeys::SoundVolume) && !options->Is(SaveKeys::SoundVolume, "1");
      sound->Fade_BGM(muted ? 0.0f : 1.0f, 0.5f);
    }
  }
  PlayCurtain("Out");
  StartRoutine(Close_CRT(), "Close_CRT");
}

eng::Routine Loading_Manager::Close_CRT() {
  // Real time, as the curtain's animation runs: a scene that starts paused still opens.
  co_await eng::WaitRealtime(1.0f);
  if (_Window) _Window->SetActive(false);
}

}  // namespace Brindle
