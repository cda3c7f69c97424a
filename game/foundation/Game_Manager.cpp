/*
 * Gives scene data and game code one place to load scenes, delay a callback, change the time scale
 * briefly, vibrate, turn the screen and quit. Immediate requests set values on the engine's
 * platform object or call the engine directly. Those that take time run as routines started under
 * a name, and Set_Once_TimeScale uses that name to replace a run still in progress.
 */
#include "game/foundation/Game_Manager.h"

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"
#include "game/foundation/MusicFade.h"

GL_REFLECT(Game_Manager) {
  r.Field("STATE", &Game_Manager::STATE);
  r.Op("Load_Scene", &Game_Manager::Load_Scene);
  r.Op("Set_Once_TimeScale", &Game_Manager::Set_Once_TimeScale);
  r.Op("Vibrate", &Game_Manager::Vibrate);
  // The registered name differs from the method: scene data reaches the variant that takes a
  // number.
  r.Op("Rotate_Screen", &Game_Manager::Rotate_Screen_ByNumber);
  r.Op("Quit_Game", &Game_Manager::Quit_Game);
  r.Op("Initialize_Game", &Game_Manager::Initialize_Game);
}

void Game_Manager::Awake() {
  eng::Platform& p = eng::Engine::Current().GetPlatform();
  p.neverSleep = true;
  p.targetFrameRate = 60;
}

void Game_Manager::Load_Scene(const std::string& _sceneName) {
  FadeMusicOut();
  StartRoutine(LoadScene_CRT(_sceneName), "LoadScene_CRT");
}

// The name is taken by value because the coroutine outlives the call that started it; a reference
// could dangle after the first wait.
eng::Routine Game_Manager::LoadScene_CRT(std::string name) {
  auto op = eng::Engine::Current().Scenes().LoadAsync(name);
  // Loading has already begun, so this half second overlaps it instead of adding to it.
  co_await eng::Wait(0.5f);
  while (!op->done) {
    co_await eng::NextFrame();
  }
}

std::string Game_Manager::Get_SceneName() const { return eng::Engine::Current().Scenes().ActiveName(); }

void Game_Manager::Wait_Function(float wait, WaitFunction callback) {
  WaitFunc = std::move(callback);
  StartRoutine(WaitFunction_CRT(wait), "WaitFunction_CRT");
}

eng::Routine Game_Manager::WaitFunction_CRT(float wait) {
  co_await eng::Wait(wait);
  if (WaitFunc) {
    WaitFunction fn = WaitFunc;  // the callback may start another wait
    fn();
  }
}

void Game_Manager::Set_Once_TimeScale(float scale) {
  // Without this, an older run would set the scale back to 1 in the middle of the new one.
  StopRoutine("TimeScale_CRT");
  StartRoutine(TimeScale_CRT(scale), "TimeScale_CRT");
}

eng::Routine Game_Manager::TimeScale_CRT(float scale) {
  eng::Time::SetScale(scale);
  co_await eng::Wait(0.1f);
  eng::Time::SetScale(1);
}

void Game_Manager::Vibrate() {
  eng::Platform& p = eng::Engine::Current().GetPlatform();
  // Counted even when the platform has no vibrate function set.
  ++p.vibrations;
  if (p.vibrate) p.vibrate();
}

void Game_Manager::Rotate_Screen(ScreenOrientation orientation) {
  static const char* names[] = {"", "Portrait", "PortraitUpsideDown", "LandscapeLeft", "LandscapeRight", "AutoRotation"};
  const int i = static_cast<int>(orientation);
  // The empty first entry lines the names up with values 1 to 5; 0 and anything out of range fall
  // back to AutoRotation.
  eng::Engine::Current().GetPlatform().orientation = (i >= 1 && i <= 5) ? names[i] : "AutoRotation";
}

// Returns what lies between the first opening tag and the next closing one: "<a>hi</a>" with
// cutter "a" gives "hi". A missing tag is logged and gives an empty string, the same result as an
// empty pair of tags.
std::string Game_Manager::Cut_String(const std::string& content, const std::string& cutter) {
  const std::string open = "<" + cutter + ">";
  const std::string close = "</" + cutter + ">";
  const size_t start = content.find(open);
  if (start == std::string::npos) {
    eng::Log::Error("글자 <구분자>로 자르기 오류: 구분자 미포함 opening tag " + open + " not found");
    return "";
  }
  // Searching only past the opening tag ignores a closing tag that comes before it.
  const std::string rest = content.substr(start + open.size());
  const size_t end = rest.find(close);
  if (end == std::string::npos) {
    eng::Log::Error("글자 <구분자>로 자르기 오류: 구분자 미포함 closing tag " + close + " not found");
    return "";
  }
  return rest.substr(0, end);
}

void Game_Manager::Quit_Game() {
  FadeMusicOut();
  eng::Engine::Current().RequestQuit();
}
