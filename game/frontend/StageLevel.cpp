/*
 * Runs one level button: what it shows, what a tap on it does, and its part in the replay after a
 * first clear. Update_Level rebuilds the look from the save, and when this is the level just
 * cleared it blocks input and starts Clear_CRT. That routine hands over to StageTab_Manager, which
 * opens the next level's button through Open_Lock or the next stage's cover. Whichever way the
 * replay goes, it has to reach FinishClearReplay, which lifts the block and removes the two
 * Remember keys that drive it.
 */
#include "game/frontend/StageLevel.h"

#include "engine/anim/Animator.h"
#include "engine/core/NumberText.h"
#include "engine/reflect/Reflect.h"
#include "game/foundation/Message_Manager.h"
#include "game/foundation/Remember.h"
#include "game/foundation/RunKeys.h"
#include "game/foundation/SaveKeys.h"
#include "game/foundation/Sound_Manager.h"
#include "game/frontend/Main_Manager.h"
#include "game/frontend/StageTab_Manager.h"
#include "game/frontend/Tab_Manager.h"
#include "game/persistence/Data_Manager.h"

GL_REFLECT(StageLevel) {
  r.Field("LevelName", &StageLevel::LevelName);
  r.Field("NextStage_Name", &StageLevel::NextStage_Name);
  r.Field("NextLevel_Name", &StageLevel::NextLevel_Name);
  r.Field("Bronze_ClearTime", &StageLevel::Bronze_ClearTime);
  r.Field("Silver_ClearTime", &StageLevel::Silver_ClearTime);
  r.Field("Gold_ClearTime", &StageLevel::Gold_ClearTime);
  r.Field("_Stage", &StageLevel::_Stage);
  r.Field("IsSelected", &StageLevel::IsSelected);
  r.Field("GoldLeaf", &StageLevel::GoldLeaf);
  r.Field("Level_Text", &StageLevel::Level_Text);
  r.Field("Coin_Set", &StageLevel::Coin_Set);
  r.Field("Bronze_Coin", &StageLevel::Bronze_Coin);
  r.Field("Silver_Coin", &StageLevel::Silver_Coin);
  r.Field("Gold_Coin", &StageLevel::Gold_Coin);
  r.Field("Lock_Panel", &StageLevel::Lock_Panel);
  r.Op("Update_Level", &StageLevel::Update_Level);
  r.Op("Select_Level", &StageLevel::Select_Level);
  r.Op("Lock", &StageLevel::Lock);
  r.Op("UnLock", &StageLevel::UnLock);
  r.Op("Show_GoldLeaf", &StageLevel::Show_GoldLeaf);
  r.Op("Effect_ClearLevel", &StageLevel::Effect_ClearLevel);
  r.Op("Open_Lock", &StageLevel::Open_Lock);
}

// Thresholds are whole seconds and the limit itself does not count: with 15, 30 and 60, a time of
// 30 earns bronze only, while 29.9 earns silver as well.
Medals MedalsFor(float bestTime, int gold, int silver, int bronze) {
  return {bestTime < static_cast<float>(gold), bestTime < static_cast<float>(silver),
          bestTime < static_cast<float>(bronze)};
}

namespace {
void Show(const eng::Handle<eng::GameObject>& obj, bool on) {
  if (obj) obj->SetActive(on);
}
void Play(const char* name) {
  if (Sound_Manager* sound = Sound_Manager::In()) sound->Play(name);
}
std::string NowStage() {
  const Remember* memory = Remember::In();
  return memory ? memory->Get(RunKeys::NowStage) : std::string();
}
eng::GameObject* BlockScreen() {
  Main_Manager* menu = Main_Manager::In();
  return menu && menu->_Tab ? menu->_Tab->Block_Screen.Get() : nullptr;
}
}  // namespace

// A hidden button forgets its selection, so after the tab is shown again the first tap selects and
// only the second opens the info window.
void StageLevel::OnDisable() { IsSelected = false; }

void StageLevel::Update_Level() {
  if (Level_Text) Level_Text->SetText(LevelName);
  const Data_Manager* data = Data_Manager::In();
  // Without a loaded save only the label is refreshed; lock, coins and leaf stay as they are.
  if (!data || data->Current_Savedata.empty()) return;
  const std::string key = NowStage() + "_" + LevelName;
  const Remember* memory = Remember::In();
  const std::string cleared = memory ? memory->Get(RunKeys::ClearedLevel) : std::string();
  const std::string unlocked = memory ? memory->Get(RunKeys::UnlockedLevel) : std::string();
  // Lock clears coins and leaf as well as showing the lock, so the steps below only have to switch
  // things on.
  Lock();
  if (data->IsContain_CurrentDATA(SaveKeys::UnlockList, key)) {
    // The level just unlocked keeps its lock until the clear replay opens it.
    if (key != unlocked) UnLock();
    if (data->IsContain_CurrentDATA(SaveKeys::ClearList, key)) {
      // The coins must be set before the replay starts, because Effect_LevelClear picks its sprite
      // from the coins that are on.
      Update_ClearInfo(key);
      // A refresh during the replay must not start a second one, as the ClearedLevel key stays set
      // until the replay ends.
      if (key == cleared && !IsRoutineRunning("Clear_CRT")) {
        if (eng::GameObject* block = BlockScreen()) block->SetActive(true);
        StartRoutine(Clear_CRT(), "Clear_CRT");
      }
    }
  }
  // This comes after Lock, which hides the leaf, and does not depend on the level being unlocked
  // or cleared.
  if (!data->Get_CurrentDATA(SaveKeys::GoldLeaf(key)).empty()) Show_GoldLeaf();
}

void StageLevel::Select_Level(eng::GameObject* _level) {
  const Data_Manager* data = Data_Manager::In();
  const std::string key = NowStage() + "_" + LevelName;
  if (!data || !data->IsContain_CurrentDATA(SaveKeys::UnlockList, key)) {
    // A locked level says no and says what opens it; the selection stays as it was.
    Play("Girl/Girl_Dame");
    ShakeLocked(gameObject());
    if (StageTab_Manager* tab = StageTab_Manager::In()) tab->Show_LockHint(tab->UnlockCondition(NowStage(), LevelName));
    return;
  }
  // An open level still to be built says so at the first tap, before any window promises it.
  if (!Main_Manager::LevelSceneExists(NowStage(), LevelName)) {
    Play("Girl/Girl_Dame");
    if (auto* popups = Brindle::Message_Manager::In()) popups->Create_Info(Main_Manager::kComingSoon);
    return;
  }
  // The first tap selects, the second opens the window. NowLevel is stored before the window opens
  // because StageInfo builds its save key from it.
  if (IsSelected) {
    if (Remember* memory = Remember::In()) memory->Set(RunKeys::NowLevel, LevelName);
    if (StageTab_Manager* tab = StageTab_Manager::In()) tab->Active_StageInfo(this);
  } else {
    Play("Whip_5");
  }
  // Siblings, this button included, are all deselected first and the tapped one is marked
  // afterwards, so at most one stays selected. With a null _level none does.
  if (eng::Transform* parent = transform().Parent()) {
    for (eng::Transform* child : parent->Children()) {
      StageLevel* other = child->gameObject().GetComponent<StageLevel>();
      if (!other) continue;
      if (auto* anim = other->gameObject().GetComponent<eng::Animator>()) anim->Play("Idle");
      other->IsSelected = false;
    }
  }
  if (_level) {
    if (auto* anim = _level->GetComponent<eng::Animator>()) anim->Play("Selected");
    if (auto* level = _level->GetComponent<StageLevel>()) level->IsSelected = true;
  }
}

void StageLevel::Lock() {
  Show(GoldLeaf, false);
  Show(Bronze_Coin, false);
  Show(Silver_Coin, false);
  Show(Gold_Coin, false);
  Show(Lock_Panel, true);
}

void StageLevel::UnLock() { Show(Lock_Panel, false); }

// Only switches coins on; a caller that needs old ones gone must call Lock first, as Update_Level
// does. A missing or unreadable time leaves them untouched.
void StageLevel::Update_ClearInfo(const std::string& _stageLevelName) {
  const Data_Manager* data = Data_Manager::In();
  if (!data) return;
  const std::string text = data->Get_CurrentDATA(SaveKeys::ClearTime(_stageLevelName));
  if (text.empty()) return;
  const auto time = eng::ParseFloat(text);
  if (!time) return;
  const Medals medals = MedalsFor(*time, Gold_ClearTime, Silver_ClearTime, Bronze_ClearTime);
  if (medals.gold) Show(Gold_Coin, true);
  if (medals.silver) Show(Silver_Coin, true);
  if (medals.bronze) Show(Bronze_Coin, true);
}

void StageLevel::Show_GoldLeaf() { Show(GoldLeaf, true); }

void StageLevel::Effect_ClearLevel() {
  if (StageTab_Manager* tab = StageTab_Manager::In()) tab->Effect_LevelClear(this);
}

void StageLevel::Open_Lock() { StartRoutine(OpenLock_CRT(), "OpenLock_CRT"); }

eng::Routine StageLevel::Clear_CRT() {
  const Remember* memory = Remember::In();
  const std::string unlocked = memory ? memory->Get(RunKeys::UnlockedLevel) : std::string();
  // "1_4" splits into stage "1" and level "4". Without an underscore the whole text is taken as
  // the stage and the level is empty.
  const auto cut = unlocked.find('_');
  const std::string nextStage = unlocked.substr(0, cut);
  const std::string nextLevel = cut == std::string::npos ? std::string() : unlocked.substr(cut + 1);
  // The coins vanish for a second and come back together with the effect, so the medal seems to
  // land on the button.
  Show(Coin_Set, false);
  co_await eng::Wait(1);
  Effect_ClearLevel();
  Show(Coin_Set, true);
  co_await eng::Wait(1);
  StageTab_Manager* tab = StageTab_Manager::In();
  if (!tab) {
    FinishClearReplay();
  } else if (nextStage == NowStage()) {
    tab->Unlock_StageLevel(nextStage, nextLevel);
  } else {
    tab->Unlock_Stage(nextStage);
  }
}

// Runs on the button being opened, not on the one that was cleared. The lock panel stays for 2 s
// while the animation plays, and the replay ends here.
eng::Routine StageLevel::OpenLock_CRT() {
  if (auto* anim = gameObject().GetComponent<eng::Animator>()) anim->Play("Open");
  Play("Wood");
  co_await eng::Wait(2);
  UnLock();
  FinishClearReplay();
}
