/*
 * Slides a window with one level's times, medals and gold leaf in and out of view. Active_Window
 * starts the panels moving, writes the three threshold texts, stores the thresholds and the next
 * level in Remember, then calls Update_StageInfo for the player's own results. Those results are
 * looked up under the stage and level held in Remember, not under the button passed in, so
 * NowStage and NowLevel must be set before either call. Close_Window reverses the slide and hides
 * the objects once it ends.
 */
#include "game/frontend/StageInfo.h"

#include "engine/core/NumberText.h"
#include "engine/reflect/Reflect.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "game/foundation/Remember.h"
#include "game/foundation/RunKeys.h"
#include "game/foundation/SaveKeys.h"
#include "game/foundation/Sound_Manager.h"
#include "game/foundation/TimeText.h"
#include "game/frontend/Main_Manager.h"
#include "game/frontend/StageLevel.h"
#include "game/persistence/Data_Manager.h"
#include "game/services/GooglePlay_Manager.h"

GL_REFLECT(StageInfo) {
  r.Field("StageInfo_Box", &StageInfo::StageInfo_Box);
  r.Field("StageInfo_Leaderboard", &StageInfo::StageInfo_Leaderboard);
  r.Field("GoldLeaf_BG", &StageInfo::GoldLeaf_BG);
  r.Field("GoldLeaf", &StageInfo::GoldLeaf);
  r.Field("ClearTime_Text", &StageInfo::ClearTime_Text);
  r.Field("ClearTime_Gold", &StageInfo::ClearTime_Gold);
  r.Field("ClearTime_Silver", &StageInfo::ClearTime_Silver);
  r.Field("ClearTime_Bronze", &StageInfo::ClearTime_Bronze);
  r.Field("Clear_Gold", &StageInfo::Clear_Gold);
  r.Field("Clear_Silver", &StageInfo::Clear_Silver);
  r.Field("Clear_Bronze", &StageInfo::Clear_Bronze);
  r.Op("Close_Window", &StageInfo::Close_Window);
  r.Op("Show_StageLeaderboard", &StageInfo::Show_StageLeaderboard);
  r.Op("Go_Stage", &StageInfo::Go_Stage);
}

namespace {
void Show(const eng::Handle<eng::GameObject>& obj, bool on) {
  if (obj) obj->SetActive(on);
}
void Play(const char* name) {
  if (Sound_Manager* sound = Sound_Manager::In()) sound->Play(name);
}
eng::RectTransform* Rect(const eng::Handle<eng::GameObject>& obj) {
  return obj ? obj->GetComponent<eng::RectTransform>() : nullptr;
}
void SetText(const eng::Handle<eng::Text>& text, const std::string& value) {
  if (text) text->SetText(value);
}
}  // namespace

void StageInfo::Active_Window(StageLevel* _stageLevel) {
  Play("Whoosh_Single");
  gameObject().SetActive(true);
  Show(StageInfo_Box, true);
  if (eng::RectTransform* box = Rect(StageInfo_Box)) {
    // A close slide may still be running; its completion would hide the window just shown, so it
    // is dropped before the new slide starts.
    eng::Tweens::KillAll(*box);
    box->SetAnchoredPosition({0, 500});
    eng::Tweens::AnchorPosY(*box, -300, 0.5f).SetEase(eng::Ease::OutBack);
  }
  if (eng::RectTransform* board = Rect(StageInfo_Leaderboard)) {
    eng::Tweens::KillAll(*board);
    board->SetAnchoredPosition({522, 500});
    // The board follows the box by 0.2 s, and its sound hangs on the start of the slide so that it
    // waits for the delay too.
    eng::Tweens::AnchorPosY(*board, -244, 0.5f).SetEase(eng::Ease::OutBack).SetDelay(0.2f).OnStart([] {
      Play("Whoosh_Single");
    });
  }
  // Without a level the window still opens, with whatever texts and marks it had before.
  if (!_stageLevel) return;
  SetText(ClearTime_Bronze, TimeText::Threshold2Time(_stageLevel->Bronze_ClearTime));
  SetText(ClearTime_Silver, TimeText::Threshold2Time(_stageLevel->Silver_ClearTime));
  SetText(ClearTime_Gold, TimeText::Threshold2Time(_stageLevel->Gold_ClearTime));
  if (Remember* memory = Remember::In()) {
    memory->Set(RunKeys::ClearTimeBronze, std::to_string(_stageLevel->Bronze_ClearTime));
    memory->Set(RunKeys::ClearTimeSilver, std::to_string(_stageLevel->Silver_ClearTime));
    memory->Set(RunKeys::ClearTimeGold, std::to_string(_stageLevel->Gold_ClearTime));
    memory->Set(RunKeys::NextStage, _stageLevel->NextStage_Name);
    memory->Set(RunKeys::NextLevel, _stageLevel->NextLevel_Name);
  }
  Update_StageInfo(_stageLevel);
}

void StageInfo::Update_StageInfo(StageLevel* _stageLevel) {
  const Remember* memory = Remember::In();
  // Save entries are keyed by stage and level joined with an underscore: stage 1, level 3 gives
  // "1_3".
  const std::string key = memory ? memory->Get(RunKeys::NowStage) + "_" + memory->Get(RunKeys::NowLevel) : std::string("_");
  // Everything goes back to the uncleared look first, so a level without a time or a leaf never
  // keeps the marks of the level viewed before it.
  Show(Clear_Bronze, false);
  Show(Clear_Silver, false);
  Show(Clear_Gold, false);
  Show(GoldLeaf_BG, true);
  Show(GoldLeaf, false);
  const Data_Manager* data = Data_Manager::In();
  // No save data, text that does not parse and a stored 0 all end in the kNoTime branch with the
  // medals off.
  const auto time = data ? eng::ParseFloat(data->Get_CurrentDATA(SaveKeys::ClearTime(key))) : std::nullopt;
  if (time && *time != 0 && _stageLevel) {
    SetText(ClearTime_Text, TimeText::Float2Time(*time));
    // With thresholds of 15, 30 and 60, a best time of 20 lights silver and bronze and leaves gold
    // off.
    const Medals medals =
        MedalsFor(*time, _stageLevel->Gold_ClearTime, _stageLevel->Silver_ClearTime, _stageLevel->Bronze_ClearTime);
    Show(Clear_Gold, medals.gold);
    Show(Clear_Silver, medals.silver);
    Show(Clear_Bronze, medals.bronze);
  } else {
    SetText(ClearTime_Text, kNoTime);
  }
  if (data && !data->Get_CurrentDATA(SaveKeys::GoldLeaf(key)).empty()) {
    Show(GoldLeaf_BG, false);
    Show(GoldLeaf, true);
  }
}

void StageInfo::Close_Window() {
  Play("Whoosh");
  if (eng::RectTransform* box = Rect(StageInfo_Box)) {
    // An opening slide is finished at once, so the way out starts from the box's resting place.
    eng::Tweens::KillAll(*box, true);
    // The completion runs half a second later, when either object may be gone, so it holds handles
    // and tests them instead of using this.
    eng::Handle<eng::GameObject> boxObj = StageInfo_Box;
    eng::Handle<eng::GameObject> self(&gameObject());
    eng::Tweens::AnchorPosY(*box, 500, 0.5f).OnComplete([boxObj, self] {
      if (boxObj) boxObj->SetActive(false);
      if (self) self->SetActive(false);
    });
  } else {
    Show(StageInfo_Box, false);
    gameObject().SetActive(false);
  }
  if (eng::RectTransform* board = Rect(StageInfo_Leaderboard)) {
    // This also drops an opening slide still in its 0.2 s delay, which would otherwise pull the
    // board back down after the close.
    eng::Tweens::KillAll(*board);
    eng::Tweens::AnchorPosY(*board, 500, 0.5f);
  }
}

void StageInfo::Show_StageLeaderboard() {
  const Remember* memory = Remember::In();
  if (!memory) return;
  if (auto* services = GooglePlay_Manager::In())
    services->Show_Leaderboard(memory->Get(RunKeys::NowStage) + "_" + memory->Get(RunKeys::NowLevel));
}

void StageInfo::Go_Stage() {
  if (Main_Manager* menu = Main_Manager::In()) menu->Go_Stage();
}
