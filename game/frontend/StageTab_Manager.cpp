/*
 * Runs the stage tab: choosing a cover, entering its levels, lock hints and the end of the
 * first-clear replay. Active_Window refreshes the covers; a tap on the selected cover leads to
 * Active_Level, which stores NowStage and refreshes that stage's level buttons. A refreshed button
 * may start the replay, which comes back here through Effect_LevelClear and then Unlock_StageLevel
 * or Unlock_Stage. The replay's state lives in the Remember keys ClearedLevel and UnlockedLevel,
 * and FinishClearReplay is the common exit that clears them and frees the input.
 */
#include "game/frontend/StageTab_Manager.h"

#include "engine/core/Api.h"
#include "engine/reflect/Reflect.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "game/foundation/Remember.h"
#include "game/foundation/RunKeys.h"
#include "game/foundation/SaveKeys.h"
#include "game/foundation/Sound_Manager.h"
#include "game/foundation/TimeText.h"
#include "game/frontend/Main_Manager.h"
#include "game/frontend/StageInfo.h"
#include "game/frontend/StageLevel.h"
#include "game/frontend/Tab_Manager.h"
#include "game/persistence/Data_Manager.h"

GL_REFLECT(MenuStage) {
  r.Field("StageName", &MenuStage::StageName);
  r.Field("_Cover", &MenuStage::_Cover);
  r.Field("_CoverAnim", &MenuStage::_CoverAnim);
  r.Field("Level_Set", &MenuStage::Level_Set);
  r.Field("_Lock", &MenuStage::_Lock);
}

GL_REFLECT(StageLevelSet) { r.Field("StageName", &StageLevelSet::StageName); }

GL_REFLECT(StageStamp) { r.Op("Hide", &StageStamp::Hide); }

GL_REFLECT(StageTab_Manager) {
  r.Field("Selected_Stage", &StageTab_Manager::Selected_Stage);
  r.Field("_Box", &StageTab_Manager::_Box);
  r.Field("Stage_Set", &StageTab_Manager::Stage_Set);
  r.Field("Level_Set", &StageTab_Manager::Level_Set);
  r.Field("LevelClear_Effect", &StageTab_Manager::LevelClear_Effect);
  r.Field("StageInfo_Window", &StageTab_Manager::StageInfo_Window);
  r.Field("StageChange_Effect", &StageTab_Manager::StageChange_Effect);
  r.Field("Lock_Hint", &StageTab_Manager::Lock_Hint);
  r.Op("Active_Window", &StageTab_Manager::Active_Window);
  r.Op("Update_StageSet", &StageTab_Manager::Update_StageSet);
  r.Op("Active_StageSet", &StageTab_Manager::Active_StageSet);
  r.Op("Click_StageSet", &StageTab_Manager::Click_StageSetObject);
  // Click_StageSet is overloaded, so the cast picks the form that takes a stage name; the entry
  // above leads to the object form under the plain name.
  r.Op("Click_StageSetName", static_cast<void (StageTab_Manager::*)(const std::string&)>(&StageTab_Manager::Click_StageSet));
  r.Op("Active_Level", &StageTab_Manager::Active_Level);
  r.Op("Unlock_Stage", &StageTab_Manager::Unlock_Stage);
  r.Op("Click_Lock", &StageTab_Manager::Click_Lock);
  r.Op("Click_StageLock", &StageTab_Manager::Click_StageLock);
}

namespace {
void Play(const char* name) {
  if (Sound_Manager* sound = Sound_Manager::In()) sound->Play(name);
}
void Show(const eng::Handle<eng::GameObject>& obj, bool on) {
  if (obj) obj->SetActive(on);
}
}  // namespace

void StageStamp::Hide() { gameObject().SetActive(false); }

void ShakeLocked(eng::GameObject& obj) {
  // Finishing a running shake first puts it back at rest, so taps in a row never walk it away.
  eng::Tweens::KillAll(obj, true);
  eng::Tweens::ShakePosition(obj, 0.4f, 14, 24, 0, true);
}

std::string LevelTitle(const std::string& _stage, const std::string& _level) {
  if (_level == "Boss") return "Stage " + _stage + " Boss";
  return "Level " + _stage + "-" + _level;
}

// Both keys have to go: a ClearedLevel left behind would start the replay again at the next
// refresh, and an UnlockedLevel left behind would keep that level's lock on.
void FinishClearReplay() {
  if (Main_Manager* menu = Main_Manager::In())
    if (menu->_Tab) Show(menu->_Tab->Block_Screen, false);
  if (Remember* memory = Remember::In()) {
    memory->Remove(RunKeys::ClearedLevel);
    memory->Remove(RunKeys::UnlockedLevel);
  }
}

void CutClearReplay() {
  Remember* memory = Remember::In();
  if (!memory || memory->Get(RunKeys::ClearedLevel).empty()) return;
  // Both values are needed below, up to the stage lock, so the keys may be removed only at the
  // very end.
  const std::string cleared = memory->Get(RunKeys::ClearedLevel);
  const std::string unlocked = memory->Get(RunKeys::UnlockedLevel);
  const std::string stage = memory->Get(RunKeys::NowStage);
  // Hidden buttons are included in the search so that a routine is stopped wherever it runs.
  for (StageLevel* level : eng::FindObjectsOfType<StageLevel>(true)) {
    level->StopRoutine("Clear_CRT");
    level->StopRoutine("OpenLock_CRT");
    // Where the replay would have ended: the cleared level's medals shown, the next one open.
    if (!level->gameObject().ActiveInHierarchy()) continue;
    // The stage part comes from NowStage, not from the button, which is why hidden buttons are
    // passed over: with stage 1 current, button 3 of a hidden stage 2 would also read "1_3".
    const std::string key = stage + "_" + level->LevelName;
    if (key == cleared) Show(level->Coin_Set, true);
    if (key == unlocked) level->UnLock();
  }
  if (StageTab_Manager* tab = StageTab_Manager::In()) {
    tab->StopRoutine("UnlockStage_CRT");
    // "2_1" gives stage "2". When the next level lies in the stage already open, its lock is
    // simply hidden again.
    if (MenuStage* stage = tab->Find_MenuStage(unlocked.substr(0, unlocked.find('_')))) Show(stage->_Lock, false);
  }
  FinishClearReplay();
}

StageTab_Manager* StageTab_Manager::In() { return eng::FindObjectOfType<StageTab_Manager>(true); }

// With no save or no stored stage the tab starts on stage "1", so there is a name to look up when
// the window opens.
void StageTab_Manager::Awake() {
  const Data_Manager* data = Data_Manager::In();
  const std::string last = data ? data->Get_CurrentDATA("Player_LastStage") : std::string();
  Selected_Stage = last.empty() ? "1" : last;
}

// Only opening is handled; false changes nothing. All covers are refreshed before the selected one
// is put back to its resting look.
void StageTab_Manager::Active_Window(bool _on) {
  if (!_on) return;
  gameObject().SetActive(true);
  Show(_Box, true);
  Update_StageSet();
  Active_StageSet(Selected_Stage);
}

void StageTab_Manager::Update_StageSet() {
  if (!Stage_Set) return;
  const Data_Manager* data = Data_Manager::In();
  for (eng::Transform* child : Stage_Set->transform().Children()) {
    MenuStage* stage = child->gameObject().GetComponent<MenuStage>();
    if (!stage) continue;
    StageLevel* first = nullptr;
    // The first child of Level_Set must be the stage's first level, since a stage counts as open
    // when that level is in the unlock list: stage "2" with first button "1" looks for "2_1".
    if (stage->Level_Set && stage->Level_Set->transform().ChildCount() > 0)
      first = stage->Level_Set->transform().GetChild(0)->gameObject().GetComponent<StageLevel>();
    if (first && data && data->IsContain_CurrentDATA(SaveKeys::UnlockList, stage->StageName + "_" + first->LevelName)) {
      // This only opens: a stage whose first level is not in the list keeps the button state and
      // lock it already has.
      if (stage->_Cover)
        if (auto* button = stage->_Cover->GetComponent<eng::Button>()) button->SetInteractable(true);
      Show(stage->_Lock, false);
    }
    // The "Idle" state doubles as the mark of the selected cover; Click_StageSet reads it to tell
    // a second tap from a first.
    if (stage->_CoverAnim) stage->_CoverAnim->Play(stage->StageName == Selected_Stage ? "Idle" : "Un");
  }
}

void StageTab_Manager::Active_StageSet(const std::string& _stage) {
  Show(StageChange_Effect, false);
  if (!Stage_Set) return;
  eng::Transform* set = Stage_Set->transform().Find("Stage_" + _stage);
  // Only a direct child of Stage_Set is accepted as the stage's object, for example "Stage_2" for
  // stage "2".
  if (!set || set->Parent() != &Stage_Set->transform()) return;
  // Child order matters here: child 0 is shown at full alpha along with its own first child, and
  // child 1 is hidden.
  if (set->ChildCount() > 0) {
    eng::GameObject& cover = set->GetChild(0)->gameObject();
    if (auto* group = cover.GetComponent<eng::CanvasGroup>()) group->SetAlpha(1);
    cover.SetActive(true);
    if (cover.transform().ChildCount() > 0) cover.transform().GetChild(0)->gameObject().SetActive(true);
  }
  if (set->ChildCount() > 1) set->GetChild(1)->gameObject().SetActive(false);
}

void StageTab_Manager::Click_StageSetObject(eng::GameObject* _cover) {
  if (!_cover) return;
  // The search goes upwards from the cover, so the MenuStage may sit on the cover itself or on an
  // object above it.
  MenuStage* stage = _cover->GetComponentInParent<MenuStage>();
  if (stage) Click_StageSet(stage);
}

void StageTab_Manager::Click_StageSet(const std::string& _stage) {
  if (MenuStage* stage = Find_MenuStage(_stage)) Click_StageSet(stage);
}

void StageTab_Manager::Click_StageSet(MenuStage* _stg) {
  if (!_stg) return;
  Selected_Stage = _stg->StageName;
  // The cover is already selected, by an earlier tap or by Update_StageSet, so this tap enters the
  // stage.
  if (_stg->_CoverAnim && _stg->_CoverAnim->IsInState("Idle")) {
    Play("Wiping");
    eng::CanvasGroup* group = _stg->_Cover ? _stg->_Cover->GetComponent<eng::CanvasGroup>() : nullptr;
    Show(StageChange_Effect, true);
    // Without a CanvasGroup there is nothing to fade, and the levels are entered at once.
    if (!group) {
      Active_Level(true);
      return;
    }
    // The cover takes no input during the 0.62 s fade, so further taps cannot enter the stage
    // twice. It is given back on completion, after the levels are shown.
    group->SetInteractable(false);
    eng::Handle<StageTab_Manager> self(this);
    eng::Handle<eng::CanvasGroup> cover(group);
    eng::Tweens::Fade(*group, 1, 0.62f).OnComplete([self, cover] {
      if (self) self->Active_Level(true);
      if (cover) cover->SetInteractable(true);
    });
    return;
  }
  Play("Whoosh");
  // Every cover is set to "Un", the tapped one included, before that one goes to "Idle"; in the
  // other order it would lose its selection again.
  if (Stage_Set)
    for (eng::Transform* child : Stage_Set->transform().Children())
      if (MenuStage* other = child->gameObject().GetComponent<MenuStage>(); other && other->_CoverAnim)
        other->_CoverAnim->Play("Un");
  if (_stg->_CoverAnim) _stg->_CoverAnim->Play("Idle");
}

void StageTab_Manager::Active_Level(bool _on) {
  Show(StageChange_Effect, false);
  Remember* memory = Remember::In();
  // With no stage selected, the one last entered is taken from Remember.
  if (Selected_Stage.empty() && memory) Selected_Stage = memory->Get(RunKeys::NowStage);
  if (!_on) {
    Play("Whoosh");
    Active_StageSet(Selected_Stage);
    Show(Level_Set, false);
    return;
  }
  // This must come before the buttons are refreshed, because StageLevel builds its save keys from
  // NowStage.
  if (memory) memory->Set(RunKeys::NowStage, Selected_Stage);
  Show(Level_Set, true);
  if (!Level_Set) return;
  eng::GameObject* shown = nullptr;
  for (eng::Transform* child : Level_Set->transform().Children()) {
    StageLevelSet* set = child->gameObject().GetComponent<StageLevelSet>();
    if (!set) continue;
    const bool mine = set->StageName == Selected_Stage;
    // Sets are switched before any button is refreshed, so a replay starts on a visible button. If
    // two sets carry the same stage name, both are shown but only the first is refreshed.
    child->gameObject().SetActive(mine);
    if (mine && !shown) shown = &child->gameObject();
  }
  if (!shown) return;
  // Copied first: a refresh may start a clear replay that changes the scene's objects.
  std::vector<eng::Handle<StageLevel>> buttons;
  for (eng::Transform* child : shown->transform().Children())
    if (StageLevel* level = child->gameObject().GetComponent<StageLevel>()) buttons.emplace_back(level);
  for (auto& level : buttons)
    if (level) level->Update_Level();
}

void StageTab_Manager::Active_StageInfo(StageLevel* _stageLevel) {
  if (!StageInfo_Window) return;
  if (auto* info = StageInfo_Window->GetComponent<StageInfo>()) info->Active_Window(_stageLevel);
}

void StageTab_Manager::Effect_LevelClear(StageLevel* _lv) {
  if (!LevelClear_Effect || !_lv) return;
  LevelClear_Effect->SetActive(true);
  Play("Woosh_Heavy");
  // The effect sits at the gold coin's place whichever medal was earned. Canvas positions are used
  // when both sides have a RectTransform, world positions otherwise.
  if (_lv->Gold_Coin) {
    auto* from = _lv->Gold_Coin->GetComponent<eng::RectTransform>();
    auto* to = LevelClear_Effect->GetComponent<eng::RectTransform>();
    if (from && to)
      to->SetCanvasPosition(from->CanvasPosition());
    else
      LevelClear_Effect->transform().SetPosition(_lv->Gold_Coin->transform().Position());
  }
  eng::Transform* spriteObj = LevelClear_Effect->transform().Find("Sprite");
  eng::Image* sprite = spriteObj ? spriteObj->gameObject().GetComponent<eng::Image>() : nullptr;
  // The best coin that is on gives the sprite, with bronze as the fallback even when it is off.
  // ActiveSelf reads the coin's own switch, which matters because Clear_CRT has Coin_Set hidden at
  // this moment.
  const eng::Handle<eng::GameObject>* best = &_lv->Bronze_Coin;
  if (_lv->Gold_Coin && _lv->Gold_Coin->ActiveSelf())
    best = &_lv->Gold_Coin;
  else if (_lv->Silver_Coin && _lv->Silver_Coin->ActiveSelf())
    best = &_lv->Silver_Coin;
  eng::Image* mark = *best ? (*best)->GetComponent<eng::Image>() : nullptr;
  if (sprite && mark) sprite->SetSprite(mark->Sprite());
}

void StageTab_Manager::Unlock_StageLevel(const std::string& _stage, const std::string& _level) {
  MenuStage* stage = Find_MenuStage(_stage);
  if (stage && stage->Level_Set) {
    for (eng::Transform* child : stage->Level_Set->transform().Children()) {
      StageLevel* level = child->gameObject().GetComponent<StageLevel>();
      if (level && level->LevelName == _level) {
        // Open_Lock's routine ends the replay itself, so this path returns without calling
        // FinishClearReplay.
        level->Open_Lock();
        return;
      }
    }
  }
  // No button to open (the last level): the replay still ends.
  FinishClearReplay();
}

void StageTab_Manager::Unlock_Stage(const std::string& _stage) {
  // Back to the covers first, where the new stage's lock can be seen. This hides Level_Set and the
  // cleared button with it, so the rest of the replay runs as a routine of the tab.
  Active_Level(false);
  // A hidden tab runs no routines: skip the replay rather than leave the input blocked.
  if (!gameObject().ActiveInHierarchy()) {
    FinishClearReplay();
    return;
  }
  StartRoutine(UnlockStage_CRT(_stage), "UnlockStage_CRT");
}

// The name is taken by value because a routine can outlive the caller's string.
eng::Routine StageTab_Manager::UnlockStage_CRT(std::string _stage) {
  MenuStage* stage = Find_MenuStage(_stage);
  eng::Handle<eng::GameObject> lock = stage ? stage->_Lock : eng::Handle<eng::GameObject>();
  // Update_StageSet hides the lock of a stage whose first level is in the unlock list, so it is
  // shown again here to be opened in view.
  Show(lock, true);
  co_await eng::Wait(0.3f);
  co_await eng::Wait(0.3f);
  if (lock) {
    Play("Wood");
    eng::Tweens::ShakePosition(*lock, 2, 100, 100, 90, true);
    // The fade waits 1 s and lasts 1 s, so it ends together with the 2 s shake and the 2 s wait
    // below, after which the lock is hidden.
    if (auto* image = lock->GetComponent<eng::Image>()) eng::Tweens::Fade(*image, 0, 1).SetDelay(1);
  }
  co_await eng::Wait(2);
  Show(lock, false);
  // Reached even when the stage or its lock was not found, so the input block is lifted in that
  // case too.
  FinishClearReplay();
}

// Gives the first stage with that name, or null when there is none or Stage_Set is not assigned;
// callers have to test the result.
MenuStage* StageTab_Manager::Find_MenuStage(const std::string& _stage) const {
  if (!Stage_Set) return nullptr;
  for (eng::Transform* child : Stage_Set->transform().Children())
    if (MenuStage* stage = child->gameObject().GetComponent<MenuStage>(); stage && stage->StageName == _stage)
      return stage;
  return nullptr;
}

void StageTab_Manager::Click_Lock() { Play("Girl/Girl_Dame"); }

void StageTab_Manager::Click_StageLock(eng::GameObject* _lock) {
  Click_Lock();
  if (!_lock) return;
  // Unlike a cover tap, this looks for MenuStage on the lock's direct parent only. That parent is
  // also what shakes, carrying the lock with it; a lock without a parent shakes alone.
  eng::Transform* coverT = _lock->transform().Parent();
  MenuStage* stage = coverT ? coverT->gameObject().GetComponent<MenuStage>() : nullptr;
  ShakeLocked(coverT ? coverT->gameObject() : *_lock);
  if (!stage || !stage->Level_Set) return;
  const auto& levels = stage->Level_Set->transform().Children();
  // The hint is about the stage's first level, the same one Update_StageSet tests to decide
  // whether the stage is open.
  const StageLevel* first = levels.empty() ? nullptr : levels.front()->gameObject().GetComponent<StageLevel>();
  if (first) Show_LockHint(UnlockCondition(stage->StageName, first->LevelName));
}

std::string StageTab_Manager::UnlockCondition(const std::string& _stage, const std::string& _level) const {
  if (!Level_Set) return {};
  // Searches backwards, for the button whose next stage and level are the ones asked for. All
  // stages are covered because the opener may lie in another one: for "2" and "1" it can be level
  // 5 of stage 1, giving "Clear Level 1-5 in ...". The stage in the title comes from the set, as a
  // button knows only its level name.
  for (eng::Transform* set : Level_Set->transform().Children()) {
    const StageLevelSet* group = set->gameObject().GetComponent<StageLevelSet>();
    if (!group) continue;
    for (eng::Transform* child : set->Children()) {
      const StageLevel* b = child->gameObject().GetComponent<StageLevel>();
      if (!b || b->NextStage_Name != _stage || b->NextLevel_Name != _level) continue;
      // A clear opens the next level at a time of at most the bronze time.
      return "Clear " + LevelTitle(group->StageName, b->LevelName) + " in " + TimeText::Threshold2Time(b->Bronze_ClearTime) +
             " or less to open";
    }
  }
  return {};
}

void StageTab_Manager::Show_LockHint(const std::string& _text) {
  // An empty text, as UnlockCondition gives when no button opens the level, leaves a hint already
  // on screen alone.
  if (!Lock_Hint || _text.empty()) return;
  eng::Transform* t = Lock_Hint->transform().Find("Text");
  eng::Text* text = t ? t->gameObject().GetComponent<eng::Text>() : Lock_Hint->GetComponent<eng::Text>();
  if (text) text->SetText(_text);
  Lock_Hint->SetActive(true);
  // The old timer has to stop first: with a second tap 2 s after the first, it would hide the new
  // hint after only 0.5 s of its 2.5 s.
  StopRoutine("LockHint_CRT");
  StartRoutine(LockHint_CRT(), "LockHint_CRT");
}

eng::Routine StageTab_Manager::LockHint_CRT() {
  co_await eng::Wait(kLockHintSeconds);
  Show(Lock_Hint, false);
}
