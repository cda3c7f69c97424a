#include "game/play/PlayUI_Manager.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioTween.h"
#include "engine/core/Api.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "game/foundation/Game_Manager.h"
#include "game/foundation/Loading_Manager.h"
#include "game/foundation/Message_Manager.h"
#include "game/foundation/Remember.h"
#include "game/foundation/RunKeys.h"
#include "game/foundation/SaveKeys.h"
#include "game/foundation/SceneHelpers.h"
#include "game/foundation/Sound_Manager.h"
#include "game/foundation/TimeText.h"
#include "game/frontend/StageInfo.h"
#include "game/persistence/Data_Manager.h"
#include "game/play/DirectorState.h"
#include "game/play/Play_Manager.h"
#include "game/player/PlayerControl.h"

namespace {

void Show(const eng::Handle<eng::GameObject>& obj, bool on) {
  if (eng::GameObject* o = obj.Get()) o->SetActive(on);
}

void SetText(const eng::Handle<eng::Text>& text, const std::string& value) {
  if (eng::Text* t = text.Get()) t->SetText(value);
}

void SetState(const std::string& state) {
  if (Play_Manager* pm = Play_Manager::In()) pm->STATE = state;
}

// Without a Play_Manager this is the empty text, which matches none of the states tested below, so
// the back key then does nothing.
std::string State() {
  Play_Manager* pm = Play_Manager::In();
  return pm ? pm->STATE : std::string();
}

void LoadBehindCurtain(const std::string& scene) {
  if (auto* curtain = Brindle::Loading_Manager::In()) curtain->Load_Scene(scene);
}

// A medal mark spins in: three turns while it shrinks from 15 times its size.
void SpinIn(eng::GameObject& mark, eng::Vec3 turn, float fromScale) {
  mark.SetActive(true);
  // 1080 degrees ends in the same pose as 0, so the mode must allow turns beyond 360 for the spin
  // to be seen.
  eng::Tweens::Rotate(mark, turn, 0.5f, eng::RotateMode::FastBeyond360);
  // Set ahead of the tween, which is given just its end value of 1. A start of 0 works too and
  // makes the mark grow instead of shrink.
  mark.transform().SetLocalScale({fromScale, fromScale, fromScale});
  eng::Tweens::Scale(mark, 1.0f, 0.5f);
}

}  // namespace

GL_REFLECT(PlayUI_Manager) {
  r.Field("Jump_Btn", &PlayUI_Manager::Jump_Btn);
  r.Field("Blink_Screen", &PlayUI_Manager::Blink_Screen);
  r.Field("Time_Text", &PlayUI_Manager::Time_Text);
  r.Field("TimeBest_Text", &PlayUI_Manager::TimeBest_Text);
  r.Field("GoldLeaf", &PlayUI_Manager::GoldLeaf);
  r.Field("GameOver_Window", &PlayUI_Manager::GameOver_Window);
  r.Field("Clear_Window", &PlayUI_Manager::Clear_Window);
  r.Field("Clear_Box", &PlayUI_Manager::Clear_Box);
  r.Field("Menu_Window", &PlayUI_Manager::Menu_Window);
  r.Field("Warning_Window", &PlayUI_Manager::Warning_Window);
  r.Field("Top_Set", &PlayUI_Manager::Top_Set);
  r.Field("Coin_Text", &PlayUI_Manager::Coin_Text);
  r.Field("ClearCoin_Text", &PlayUI_Manager::ClearCoin_Text);
  r.Op("Update_Coin", &PlayUI_Manager::Update_Coin);
  r.Op("Update_Time", &PlayUI_Manager::Update_Time);
  r.Op("Update_GoldLeafUI", &PlayUI_Manager::Update_GoldLeafUI);
  r.Op("Click_Jump", &PlayUI_Manager::Click_Jump);
  r.Op("Warning", &PlayUI_Manager::Warning);
  r.Op("Active_GameOver", &PlayUI_Manager::Active_GameOver);
  r.Op("Active_Menu", &PlayUI_Manager::Active_Menu);
  r.Op("Click_Re", &PlayUI_Manager::Click_Re);
  r.Op("Click_Main", &PlayUI_Manager::Click_Main);
  r.Op("Go_Main", &PlayUI_Manager::Go_Main);
  r.Op("Click_Clear", &PlayUI_Manager::Click_Clear);
  r.Op("Show_ClearInfo", &PlayUI_Manager::Show_ClearInfo);
  r.Op("Trigger_Warning", &PlayUI_Manager::Trigger_Warning);
  r.Op("Trigger_BossIn", &PlayUI_Manager::Trigger_BossIn);
}

void PlayUI_Manager::Start() { Show(Jump_Btn, false); }

void PlayUI_Manager::Update() {
  if (!eng::Input::BackKeyDown()) return;
  // The leave question is answered no; the game stays paused under it.
  if (auto* popups = Brindle::Message_Manager::In(); popups && popups->Close_Open()) return;
  const std::string state = State();
  if (state == DirectorState::Playing || state == DirectorState::End) Active_Menu(true);
}

std::string PlayUI_Manager::String2Time(const std::string& _timeString) { return TimeText::String2Time(_timeString); }

// Goes through text so that the running clock and the stored times share one formatter.
std::string PlayUI_Manager::Float2Time(float _timeFloat) { return String2Time(eng::FloatToText(_timeFloat)); }

void PlayUI_Manager::Update_Time(float _time) { SetText(Time_Text, Float2Time(_time)); }

void PlayUI_Manager::Update_Coin(int _coins) { SetText(Coin_Text, std::to_string(_coins)); }

void PlayUI_Manager::Update_GoldLeafUI(bool _on) {
  if (eng::GameObject* leaf = GoldLeaf.Get())
    if (auto* anim = leaf->GetComponent<eng::Animator>()) anim->Play(_on ? "Idle" : "Empty");
}

void PlayUI_Manager::Click_Jump() {
  if (PlayerControl* c = eng::FindObjectOfType<PlayerControl>()) c->Jump();
  // Every press counts, granted or not; it reaches the file with the next save.
  if (Data_Manager* data = Data_Manager::In()) data->Plus_currentDATA("Player_Jump", "1");
}

namespace {
// The blink's own colour, from the scene, before any tinted blink changed it.
eng::Image* BlinkImage(const eng::Handle<eng::GameObject>& screen, std::optional<eng::Color>& own) {
  auto* image = screen ? screen->GetComponent<eng::Image>() : nullptr;
  if (image && !own) own = image->GetColor();
  return image;
}
}  // namespace

void PlayUI_Manager::Blink(float _time, int _count) {
  if (eng::Image* image = BlinkImage(Blink_Screen, blinkColour_)) image->SetColor(*blinkColour_);
  StopRoutine("Blink_CRT");
  StartRoutine(Blink_CRT(_time, _count), "Blink_CRT");
}

void PlayUI_Manager::Blink_Tinted(float _time, int _count, eng::Color _tint) {
  if (eng::Image* image = BlinkImage(Blink_Screen, blinkColour_)) image->SetColor(_tint);
  StopRoutine("Blink_CRT");
  StartRoutine(Blink_CRT(_time, _count), "Blink_CRT");
}

// The dark wait follows the last flash as well, so the routine lasts 2 * _time * _count: 0.15 and
// 1 give 0.15 seconds lit and 0.3 in total.
eng::Routine PlayUI_Manager::Blink_CRT(float _time, int _count) {
  for (int i = 0; i < _count; ++i) {
    Show(Blink_Screen, true);
    co_await eng::Wait(_time);
    Show(Blink_Screen, false);
    co_await eng::Wait(_time);
  }
}

void PlayUI_Manager::Warning(float _time) {
  StopRoutine("Warning_CRT");
  StartRoutine(Warning_CRT(_time), "Warning_CRT");
}

eng::Routine PlayUI_Manager::Warning_CRT(float _time) { co_await eng::Wait(_time); }

void PlayUI_Manager::Active_GameOver() {
  eng::GameObject* window = GameOver_Window.Get();
  if (!window) return;
  window->SetActive(true);
  // Alpha goes to 0 before the fade so that the window starts out transparent on a repeated call
  // too. Without a CanvasGroup it simply appears.
  if (auto* group = window->GetComponent<eng::CanvasGroup>()) {
    group->SetAlpha(0);
    eng::Tweens::Fade(*group, 1, 0.3f);
  }
}

// A retry or the way back to the menu has been chosen: the curtain is closing.
bool PlayUI_Manager::Leaving() {
  const std::string state = State();
  return state == DirectorState::Retry || state == DirectorState::Main;
}

// Once the run is over (cleared) or a way out is under way, there is nothing to pause: the
// pause menu would freeze the clear window's reveal or sit over the curtain.
bool PlayUI_Manager::LeavingOrDone() { return Leaving() || State() == DirectorState::Clear; }

void PlayUI_Manager::Active_Menu(bool _on) {
  if (_on) {
    if (LeavingOrDone()) return;
    eng::Time::SetScale(0);
    PlaySound("Whoosh_Single");
    const std::string state = State();
    if (state == DirectorState::Playing) SetState(DirectorState::Menu);
    if (state == DirectorState::End) SetState(DirectorState::MenuEnd);
    ShowMenuDim(true);
    if (eng::GameObject* menu = Menu_Window.Get()) {
      menu->SetActive(true);
      if (auto* rect = menu->GetComponent<eng::RectTransform>()) {
        eng::Tweens::KillAll(*rect);
        rect->SetAnchoredPosition({0, 0});
        // Real time: the game is paused while the menu slides in.
        eng::Tweens::AnchorPosY(*rect, -700, 0.5f).SetEase(eng::Ease::OutBack).SetRealtime();
      }
    }
    return;
  }
  PlaySound("Whoosh");
  const std::string state = State();
  if (state == DirectorState::Menu) SetState(DirectorState::Playing);
  if (state == DirectorState::MenuEnd) SetState(DirectorState::End);
  eng::Time::SetScale(1);
  Show(Menu_Window, false);
  ShowMenuDim(false);
}

// The game behind the pause menu is dimmed; the dim also takes the taps meant for the game.
void PlayUI_Manager::ShowMenuDim(bool on) {
  if (eng::Transform* dim = gameObject().transform().Find("Menu_Dim")) dim->gameObject().SetActive(on);
}

void PlayUI_Manager::Click_Re() {
  // A second tap while the curtain closes (or after leaving was chosen) changes nothing.
  if (Leaving()) return;
  SetState(DirectorState::Retry);
  eng::Time::SetScale(1);
  // The run keys stay, so the level resumes at its checkpoint with its time.
  LoadBehindCurtain(Game_Manager::In()->Get_SceneName());
}

void PlayUI_Manager::Click_Main() {
  auto* popups = Brindle::Message_Manager::In();
  if (!popups || popups->HasOpen() || Leaving()) return;
  popups->Create_Message("", [] {
    SetState(DirectorState::Main);
    eng::Time::SetScale(1);
    LoadBehindCurtain("Main");
  });
}

void PlayUI_Manager::Go_Main() {
  eng::Time::SetScale(1);
  LoadBehindCurtain("Main");
}

// Takes the way through Play_Manager, which stops the music and picks the finish scene after a
// boss level; Go_Main of this class goes straight to "Main".
void PlayUI_Manager::Click_Clear() {
  if (Play_Manager* pm = Play_Manager::In()) pm->Go_Main();
}

void PlayUI_Manager::Show_ClearInfo() {
  StopRoutine("Clear_CRT");
  StartRoutine(Clear_CRT(), "Clear_CRT");
}

// The clear window reads in order: the time, a new record, each medal it earns, the gold leaf,
// then the button. Nothing of the result shows before its moment, so every mark is set up in
// the frame the window opens.
eng::Routine PlayUI_Manager::Clear_CRT() {
  ClearReveal r = ReadClearResult();
  OpenClearWindow(r);
  co_await eng::Wait(0.5f);
  DropClearPanel(r);
  co_await eng::Wait(0.5f);

  CountInClearTime(r);
  co_await eng::Wait(kClearTimeCount);
  PlaySound("Scoring");
  co_await eng::Wait(0.3f);

  if (r.NewRecord()) {
    ShowNewRecord(r);
    co_await eng::Wait(0.5f);
    for (const eng::Handle<eng::GameObject>& mark : MedalsToEarn(r)) {
      if (!mark) continue;
      EarnMedal(r, *mark);
      co_await eng::Wait(0.5f);
    }
  }
  if (PopInGoldLeaf(r)) {
    co_await eng::Wait(0.4f);
  }
  if (CountUpCoins(r)) {
    co_await eng::Wait(kCoinCount);
    SetText(ClearCoin_Text, std::to_string(r.coins));
  }
  // Only now can the player leave.
  ShowClearButton();
}

PlayUI_Manager::ClearReveal PlayUI_Manager::ReadClearResult() const {
  ClearReveal r;
  Play_Manager* pm = Play_Manager::In();
  r.levelKey = pm ? pm->StageLevel : std::string();
  r.playTime = pm ? pm->PlayTime : 0.0f;
  r.coins = pm ? pm->Run_Coin : 0;
  // A stored best that is no number shows as no best at all.
  const std::string stored = Data_Manager::In()->Get_CurrentDATA(SaveKeys::ClearTime(r.levelKey));
  if (!stored.empty()) r.shownBest = eng::ParseFloat(stored).value_or(9999.0f);
  // Whole seconds only: "12.5" does not read, and gives 0 like any other text.
  Remember* mem = Remember::In();
  r.bronze = eng::ParseInt(mem->Get(RunKeys::ClearTimeBronze)).value_or(0);
  r.silver = eng::ParseInt(mem->Get(RunKeys::ClearTimeSilver)).value_or(0);
  r.gold = eng::ParseInt(mem->Get(RunKeys::ClearTimeGold)).value_or(0);
  // A missing StageInfo leaves the marks empty and the reveal keeps its timing.
  StageInfo* info = Clear_Window ? Clear_Window->GetComponent<StageInfo>() : nullptr;
  if (!info && Clear_Window)
    eng::Log::Error(eng::Engine::Current().Scenes().ActiveName() + ": the clear window has no StageInfo");
  if (info) {
    r.GoldLeaf_BG = info->GoldLeaf_BG;
    r.GoldLeaf = info->GoldLeaf;
    r.Clear_Gold = info->Clear_Gold;
    r.Clear_Silver = info->Clear_Silver;
    r.Clear_Bronze = info->Clear_Bronze;
    r.ClearTime_Text = info->ClearTime_Text;
    r.ClearTime_Gold = info->ClearTime_Gold;
    r.ClearTime_Silver = info->ClearTime_Silver;
    r.ClearTime_Bronze = info->ClearTime_Bronze;
  }
  return r;
}

// Everything laid out at once, nothing of the result shown yet; the dim comes with the
// window, at once: the level behind it is over.
void PlayUI_Manager::OpenClearWindow(const ClearReveal& r) {
  Show(r.GoldLeaf, false);
  Show(r.GoldLeaf_BG, true);
  SetText(r.ClearTime_Text, "??:??:??");
  Show(r.Clear_Bronze, false);
  Show(r.Clear_Silver, false);
  Show(r.Clear_Gold, false);
  SetText(r.ClearTime_Bronze, TimeText::Threshold2Time(r.bronze));
  SetText(r.ClearTime_Silver, TimeText::Threshold2Time(r.silver));
  SetText(r.ClearTime_Gold, TimeText::Threshold2Time(r.gold));
  if (eng::GameObject* mark = Child(Clear_Box, "New_TEXT")) mark->SetActive(false);
  if (eng::GameObject* button = Child(Clear_Window, "Clear_Btn")) button->SetActive(false);
  if (eng::GameObject* coins = Child(Clear_Window, "ClearCoin_Set")) coins->SetActive(false);
  Show(Clear_Window, true);
  if (eng::RectTransform* box = Clear_Box ? Clear_Box->GetComponent<eng::RectTransform>() : nullptr) {
    eng::Tweens::KillAll(*box);
    box->SetAnchoredPosition({0, 1000});
  }
}

// The panel drops in with what the old best had already earned: that is no news.
void PlayUI_Manager::DropClearPanel(const ClearReveal& r) {
  if (eng::RectTransform* box = Clear_Box ? Clear_Box->GetComponent<eng::RectTransform>() : nullptr)
    eng::Tweens::AnchorPosY(*box, 75, 0.5f).SetEase(eng::Ease::OutBack);
  if (r.shownBest < static_cast<float>(r.bronze)) Show(r.Clear_Bronze, true);
  if (r.shownBest < static_cast<float>(r.silver)) Show(r.Clear_Silver, true);
  if (r.shownBest < static_cast<float>(r.gold)) Show(r.Clear_Gold, true);
}

void PlayUI_Manager::CountInClearTime(const ClearReveal& r) {
  eng::Text* t = r.ClearTime_Text.Get();
  if (!t) return;
  const std::string shown = String2Time(eng::FloatToText(r.playTime));
  eng::Handle<eng::Text> text = r.ClearTime_Text;
  // The digits still to come flicker; the colons stay put, so it reads as a time throughout.
  eng::Tweens::TextTo(*t, shown, kClearTimeCount, eng::ui::kDigits).OnUpdate([text, shown] {
    if (!text) return;
    std::string now = text->GetText();
    for (size_t i = 0; i < now.size() && i < shown.size(); ++i)
      if (shown[i] == ':') now[i] = ':';
    // Nor does a flickering second read past 59: the tens of seconds stay a real digit.
    if (now.size() > 3 && shown.size() > 3 && shown[2] == ':' && now[3] > '5') now[3] = '5';
    text->SetText(now);
  });
}

// A new record, and the HUD's best says so at once.
void PlayUI_Manager::ShowNewRecord(ClearReveal& r) {
  r.shownBest = r.playTime;
  SetText(TimeBest_Text, Float2Time(r.playTime));
  if (eng::GameObject* mark = Child(Clear_Box, "New_TEXT")) SpinIn(*mark, {0, 720, 15}, 0);
  PlaySound("Scoring");
}

std::vector<eng::Handle<eng::GameObject>> PlayUI_Manager::MedalsToEarn(const ClearReveal& r) const {
  std::vector<eng::Handle<eng::GameObject>> out;
  const std::pair<const eng::Handle<eng::GameObject>*, int> medals[] = {
      {&r.Clear_Bronze, r.bronze}, {&r.Clear_Silver, r.silver}, {&r.Clear_Gold, r.gold}};
  for (const auto& [mark, threshold] : medals)
    if (*mark && !(*mark)->ActiveSelf() && r.shownBest < static_cast<float>(threshold)) out.push_back(*mark);
  return out;
}

void PlayUI_Manager::EarnMedal(const ClearReveal& r, eng::GameObject& mark) {
  const char* key = &mark == r.Clear_Gold.Get()     ? "Player_GoldCoin"
                    : &mark == r.Clear_Silver.Get() ? "Player_SilverCoin"
                                                    : "Player_BronzeCoin";
  PlaySound("Woosh_Quick");
  SpinIn(mark, {0, 0, 1080}, 15);
  Data_Manager::In()->Add_currentDATA(key, "1", true);
}

// The gold leaf pops into its corner slot once it is the player's.
bool PlayUI_Manager::PopInGoldLeaf(const ClearReveal& r) {
  if (Data_Manager::In()->Get_CurrentDATA(SaveKeys::GoldLeaf(r.levelKey)).empty()) return false;
  Show(r.GoldLeaf_BG, false);
  if (eng::GameObject* leaf = r.GoldLeaf.Get()) {
    leaf->SetActive(true);
    leaf->transform().SetLocalScale({0, 0, 0});
    eng::Tweens::Scale(*leaf, 1.0f, 0.3f).SetEase(eng::Ease::OutBack);
  }
  PlaySound("Coin");
  return true;
}

// The coins of the run count up into the purse; false when the window has no coin count.
bool PlayUI_Manager::CountUpCoins(const ClearReveal& r) {
  eng::GameObject* set = Child(Clear_Window, "ClearCoin_Set");
  if (!set) return false;
  set->SetActive(true);
  SetText(ClearCoin_Text, "0");
  if (r.coins > 0) {
    eng::Handle<eng::Text> text = ClearCoin_Text;
    eng::Tweens::Value(0, static_cast<float>(r.coins), kCoinCount, [text](float v) {
      if (text) text->SetText(std::to_string(static_cast<int>(v + 0.5f)));
    });
    PlaySound("Coin");
  }
  return true;
}

void PlayUI_Manager::ShowClearButton() {
  if (eng::GameObject* button = Child(Clear_Window, "Clear_Btn")) button->SetActive(true);
}

void PlayUI_Manager::Trigger_Warning(const std::string& _stage) {
  eng::Log::Info("Boss: " + _stage);
  PlaySound("Siren");
  if (Sound_Manager* s = Sound_Manager::In())
    if (eng::AudioSource* bgm = s->BGM_Audio.Get()) eng::Tweens::Volume(*bgm, 0, 1);
  SetState(DirectorState::Bossing);
  if (Top_Set)
    if (auto* group = Top_Set->GetComponent<eng::CanvasGroup>()) eng::Tweens::Fade(*group, 0, 0.5f);
  Show(Warning_Window, true);
  if (eng::GameObject* box = Child(Warning_Window, "Warning_Box")) {
    box->SetActive(true);
    if (auto* rect = box->GetComponent<eng::RectTransform>()) {
      rect->SetAnchoredPosition({0, rect->Height()});
      eng::Tweens::AnchorPosY(*rect, 0, 1);
    }
  }
}

// Counts on Trigger_Warning having run first, since that shows Warning_Window, the parent of both
// boxes.
void PlayUI_Manager::Trigger_BossIn(const std::string& /*_stage*/) { StartRoutine(BossIn_CRT(), "BossIn_CRT"); }

// Counted from the call: the warning box slides out at once, the boss box shows from 2 to 6
// seconds, and the top bar fades back in at 8.5. STATE is not touched here.
eng::Routine PlayUI_Manager::BossIn_CRT() {
  eng::GameObject* box = Child(Warning_Window, "Warning_Box");
  if (box)
    if (auto* rect = box->GetComponent<eng::RectTransform>()) eng::Tweens::AnchorPosY(*rect, rect->Height(), 0.5f);
  co_await eng::Wait(2);
  // Looked up again after the wait instead of trusting a pointer from before it; the same goes for
  // the boss box below.
  box = Child(Warning_Window, "Warning_Box");
  if (box) box->SetActive(false);
  PlaySound("BossEnter");
  eng::GameObject* boss = Child(Warning_Window, "Boss_Box");
  if (boss) boss->SetActive(true);
  co_await eng::Wait(4);
  boss = Child(Warning_Window, "Boss_Box");
  // Switched off along with its parent. Left active, it would come up together with the next
  // warning, which shows the window again.
  if (boss) boss->SetActive(false);
  Show(Warning_Window, false);
  co_await eng::Wait(0.5f);
  co_await eng::Wait(2);
  if (Top_Set)
    if (auto* group = Top_Set->GetComponent<eng::CanvasGroup>()) eng::Tweens::Fade(*group, 1, 0.5f);
}
