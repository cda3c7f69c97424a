/*
 * Controls the main menu from scene load to level start. Awake prepares the progress lists and
 * gives the achievements screen its source of counts; Start_CRT then signs in, starts the music
 * and opens either the main window or the stage tab, depending on the remembered stage. Update
 * passes the back key to Back_Key, which closes the topmost open layer. Go_Stage turns the
 * remembered stage and level into a scene name and leaves the menu. Managers are looked up at each
 * use and may be absent.
 */
#include "game/frontend/Main_Manager.h"

#include "engine/core/Api.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/NumberText.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/reflect/Reflect.h"
#include "game/foundation/Game_Manager.h"
#include "game/foundation/Loading_Manager.h"
#include "game/foundation/Message_Manager.h"
#include "game/foundation/Remember.h"
#include "game/foundation/RunKeys.h"
#include "game/foundation/SaveKeys.h"
#include "game/foundation/Sound_Manager.h"
#include "game/frontend/StageInfo.h"
#include "game/frontend/StageTab_Manager.h"
#include "game/frontend/Tab_Manager.h"
#include "game/persistence/Data_Manager.h"
#include "game/services/GooglePlay_Manager.h"
#include "game/services/ServicesScreen.h"

GL_REFLECT(Main_Manager) {
  r.Field("_Tab", &Main_Manager::_Tab);
  r.Field("Main_Window", &Main_Manager::Main_Window);
  r.Field("Coin_Text", &Main_Manager::Coin_Text);
  r.Op("Click_Tab", &Main_Manager::Click_Tab);
  r.Op("Change_Tab", &Main_Manager::Change_Tab);
  r.Op("Go_Stage", &Main_Manager::Go_Stage);
  r.Op("Update_Coin", &Main_Manager::Update_Coin);
  r.Op("Click_Achievement", &Main_Manager::Click_Achievement);
  r.Op("Click_Login", &Main_Manager::Click_Login);
  r.Op("Click_Start", &Main_Manager::Click_Start);
  r.Op("Click_TestScene", &Main_Manager::Click_TestScene);
}

Main_Manager* Main_Manager::In() { return eng::FindObjectOfType<Main_Manager>(true); }

void Main_Manager::Awake() {
  Init_MainData();
  // The achievements screen shows how far the player is towards each one.
  ServicesScreen::SetProgressSource([](const std::string& name) -> std::int64_t {
    const Data_Manager* data = Data_Manager::In();
    if (!data) return 0;
    // Missing or non-numeric text counts as 0, and a fraction is cut off: "12.7" gives 12.
    const auto count = [&](const char* key) {
      return static_cast<std::int64_t>(eng::ParseFloat(data->Get_CurrentDATA(key)).value_or(0));
    };
    if (name == "1000Death") return count("Player_Death");
    if (name == "100000Jump") return count("Player_Jump");
    if (name == "FirstGoldLeaf") return count("Player_GoldLeaf");
    // Boss clears are yes-or-no goals, so their progress is 1 or 0 and not a running count.
    if (name == "1BossClear") return data->IsContain_CurrentDATA(SaveKeys::ClearList, "1_Boss") ? 1 : 0;
    if (name == "2BossClear") return data->IsContain_CurrentDATA(SaveKeys::ClearList, "2_Boss") ? 1 : 0;
    return 0;
  });
}

void Main_Manager::Init_MainData() {
  Data_Manager* data = Data_Manager::In();
  if (!data) return;
  data->Init_currentDATA(SaveKeys::UnlockList, "");
  data->Init_currentDATA(SaveKeys::ClearList, "");
  // The first level must be open in a new save. The check keeps "1_1" from being added again on
  // each visit to the menu.
  if (!data->IsContain_CurrentDATA(SaveKeys::UnlockList, "1_1")) data->Add_currentDATA(SaveKeys::UnlockList, "1_1");
}

void Main_Manager::Start() { StartRoutine(Start_CRT(), "Start_CRT"); }

eng::Routine Main_Manager::Start_CRT() {
  if (auto* services = GooglePlay_Manager::In()) services->Login();
  // An empty stage, or no Remember at all, means the menu was not entered with a stage chosen, so
  // the main window opens and not the stage tab.
  const std::string nowStage = Remember::In() ? Remember::In()->Get(RunKeys::NowStage) : std::string();
  Update_Coin();
  if (Sound_Manager* sound = Sound_Manager::In()) sound->BGM("MainMenu", 0);
  if (nowStage.empty()) {
    if (Main_Window) Main_Window->SetActive(true);
  } else if (_Tab) {
    _Tab->gameObject().SetActive(true);
    _Tab->Active_Window(true);
    _Tab->Click_Tab("Stage");
    if (_Tab->_StageTab) _Tab->_StageTab->Active_Level(true);
  }
  co_await eng::Wait(0.1f);
  const Data_Manager* data = Data_Manager::In();
  const int jumps = data ? eng::ParseInt(data->Get_CurrentDATA("Player_Jump")).value_or(0) : 0;
  // True from the 100000th jump on: 99999 does not post, 100000 does. It is checked on every menu
  // start, so a player past the mark posts it again each time.
  if (jumps > 99999)
    if (auto* services = GooglePlay_Manager::In()) services->Post_Achievement("100000Jump");
}

void Main_Manager::Update() {
  if (eng::Input::BackKeyDown()) Back_Key();
}

// One press closes one layer, tried from the top down: services screen, open question, stage info,
// tab window. With none of them open, it asks whether to quit. Each step returns once it has
// handled the press, so the order of the blocks is the order of closing.
void Main_Manager::Back_Key() {
  // A services screen stands for the platform's own, which takes the back key itself.
  if (ServicesScreen::CloseOpen()) return;
  // An open question is answered first, as its no button would: closing the window under
  // it would leave the question standing over a menu it no longer belongs to.
  if (auto* popups = Brindle::Message_Manager::In(); popups && popups->Close_Open()) return;
  // Prefers the stage tab wired to _Tab and falls back to a search when that handle is empty.
  StageTab_Manager* stageTab = _Tab && _Tab->_StageTab ? _Tab->_StageTab.Get() : StageTab_Manager::In();
  eng::GameObject* info = stageTab ? stageTab->StageInfo_Window.Get() : nullptr;
  if (info && info->ActiveInHierarchy()) {
    if (auto* window = info->GetComponent<StageInfo>()) window->Close_Window();
    // Returns even when the window has no StageInfo component, so the press does not reach the tab
    // behind a visible window.
    return;
  }
  if (_Tab && _Tab->_Window && _Tab->_Window->ActiveInHierarchy()) {
    _Tab->Active_Window(false);
    return;
  }
  auto* popups = Brindle::Message_Manager::In();
  if (!popups) return;
  // A popup still in the list, even one Close_Open did not close, blocks the quit question, so
  // questions do not pile up.
  for (const auto& popup : popups->Message_List)
    if (popup) return;
  popups->Create_Message("Quit", [] {
    if (Game_Manager* gm = Game_Manager::In()) gm->Quit_Game();
  });
}

void Main_Manager::Click_Tab(const std::string& _tab) {
  if (!_Tab) return;
  _Tab->Active_Window(true);
  _Tab->Click_Tab(_tab);
}

void Main_Manager::Change_Tab(const std::string& _tab) {
  if (_Tab) _Tab->Change_Tab(_tab);
}

void Main_Manager::Go_Stage() {
  Remember* memory = Remember::In();
  if (!memory) return;
  // Copied before the run keys are emptied below, as the save and the scene load still need the
  // values.
  const std::string stage = memory->Get(RunKeys::NowStage);
  const std::string scene = "Level_" + stage + "_" + memory->Get(RunKeys::NowLevel);
  // Levels still to be built are listed in the menu; starting one would load nothing.
  if (!LevelSceneExists(stage, memory->Get(RunKeys::NowLevel))) {
    if (auto* popups = Brindle::Message_Manager::In()) popups->Create_Info(kComingSoon);
    return;
  }
  if (Sound_Manager* sound = Sound_Manager::In()) {
    sound->Fade_BGM(0, 1);
    sound->Play("Check");
  }
  if (Data_Manager* data = Data_Manager::In()) {
    data->Set_currentDATA("Player_LastStage", stage);
    data->Save_CurrentData2Slot("0");
  }
  // Clears what an earlier run left behind, so the level starts with empty run values. It must
  // stay after the last read of NowStage and NowLevel.
  for (const std::string& key : Remember::RunKeys()) memory->Set(key, "");
  if (auto* loading = Brindle::Loading_Manager::In()) loading->Load_Scene(scene);
}

bool Main_Manager::LevelSceneExists(const std::string& _stage, const std::string& _level) {
  // Stage "1" and level "2" look for "scenes/Level_1_2" with the extension ".json". The name must
  // be built as in Go_Stage, or the check would test a different scene from the one loaded.
  return eng::Resources::Find("scenes/Level_" + _stage + "_" + _level, {".json"}).has_value();
}

void Main_Manager::Update_Coin() {
  if (!Coin_Text) return;
  const Data_Manager* data = Data_Manager::In();
  const std::string coin = data ? data->Get_CurrentDATA(SaveKeys::UserCoin) : std::string();
  // A save with no coin entry yet shows "0" and not a blank label.
  Coin_Text->SetText(coin.empty() ? "0" : coin);
}

void Main_Manager::Click_Achievement() {
  if (auto* services = GooglePlay_Manager::In()) services->Show_Achievement();
}

void Main_Manager::Click_Login() {
  if (auto* services = GooglePlay_Manager::In()) services->Login();
}

// Goes straight to the engine's scene loader, without the level check, the save or the music fade
// of Go_Stage.
void Main_Manager::Click_Start() { eng::Engine::Current().Scenes().Load("Play"); }

void Main_Manager::Click_TestScene(const std::string& _sceneName) {
  if (Game_Manager* gm = Game_Manager::In()) gm->Load_Scene(_sceneName);
}
