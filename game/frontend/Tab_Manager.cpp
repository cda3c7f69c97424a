/*
 * Slides the menu's tab window in and out and shows one page of it at a time. A click runs from
 * Click_Tab to Active_Tab, which clears the pages, restyles the buttons and hands over to the
 * chosen page; Change_Tab is a second way in, with another sound and a shorter route for "Stage".
 * The shop and achievement pages read their numbers from the Data_Manager as they open, so a save
 * change made while a page is up needs another update call. Handles left empty are skipped, not
 * treated as errors.
 */
#include "game/frontend/Tab_Manager.h"

#include "engine/core/NumberText.h"
#include "engine/reflect/Reflect.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "game/foundation/SaveKeys.h"
#include "game/foundation/Sound_Manager.h"
#include "game/frontend/Main_Manager.h"
#include "game/frontend/OptionTab_Manager.h"
#include "game/frontend/StageTab_Manager.h"
#include "game/persistence/Data_Manager.h"

// The quoted names are separate from the C++ identifiers: renaming a member leaves its string
// alone, and whatever looks it up by name depends on that string.
GL_REFLECT(Tab_Manager) {
  r.Field("_Main", &Tab_Manager::_Main);
  r.Field("_StageTab", &Tab_Manager::_StageTab);
  r.Field("_ShopTab", &Tab_Manager::_ShopTab);
  r.Field("_AchieveTab", &Tab_Manager::_AchieveTab);
  r.Field("_OptionTab", &Tab_Manager::_OptionTab);
  r.Field("_Window", &Tab_Manager::_Window);
  r.Field("_Box", &Tab_Manager::_Box);
  r.Field("Tab_Set", &Tab_Manager::Tab_Set);
  r.Field("Block_Screen", &Tab_Manager::Block_Screen);
  r.Op("Active_Window", &Tab_Manager::Active_Window);
  r.Op("Click_Tab", &Tab_Manager::Click_Tab);
  r.Op("Active_Tab", &Tab_Manager::Active_Tab);
  r.Op("Change_Tab", &Tab_Manager::Change_Tab);
  r.Op("Hide_AllTab", &Tab_Manager::Hide_AllTab);
  r.Op("Mark_Tab", &Tab_Manager::Mark_Tab);
}

GL_REFLECT(ShopTab_Manager) {
  r.Field("_Box", &ShopTab_Manager::_Box);
  r.Field("Gold_Text", &ShopTab_Manager::Gold_Text);
  r.Op("Active_Window", &ShopTab_Manager::Active_Window);
  r.Op("Update_Coin", &ShopTab_Manager::Update_Coin);
}

GL_REFLECT(AchieveTab_Manager) {
  r.Field("_Box", &AchieveTab_Manager::_Box);
  r.Field("GoldLeaf_Text", &AchieveTab_Manager::GoldLeaf_Text);
  r.Field("GoldCoin_Text", &AchieveTab_Manager::GoldCoin_Text);
  r.Field("SilverCoin_Text", &AchieveTab_Manager::SilverCoin_Text);
  r.Field("BronzeCoin_Text", &AchieveTab_Manager::BronzeCoin_Text);
  r.Field("Death_Text", &AchieveTab_Manager::Death_Text);
  r.Field("Jump_Text", &AchieveTab_Manager::Jump_Text);
  r.Op("Active_Window", &AchieveTab_Manager::Active_Window);
  r.Op("Update_Achieve", &AchieveTab_Manager::Update_Achieve);
}

GL_REFLECT(MainShopBG_AchieveObject) { r.Field("StageLevel_Name", &MainShopBG_AchieveObject::StageLevel_Name); }

namespace {
void Play(const char* name) {
  if (Sound_Manager* sound = Sound_Manager::In()) sound->Play(name);
}
// Without a Data_Manager the result is an empty string, which ValueOrZero later turns into "0".
std::string Current(const char* key) {
  const Data_Manager* data = Data_Manager::In();
  return data ? data->Get_CurrentDATA(key) : std::string();
}
}  // namespace

// ---- tab window ----

void Tab_Manager::Active_Window(bool _on) {
  gameObject().SetActive(true);
  eng::RectTransform* box = _Box ? _Box->GetComponent<eng::RectTransform>() : nullptr;
  if (_on) {
    if (_Window) _Window->SetActive(true);
    if (box) {
      // Drops a slide still under way, so that two tweens never pull on the same y.
      eng::Tweens::KillAll(*box);
      // Each opening starts from y = 1000, even when the box was caught halfway, and drops to 0.
      box->SetAnchoredPosition({0, 1000});
      eng::Tweens::AnchorPosY(*box, 0, 0.7f).SetEase(eng::Ease::OutBack);
    }
    return;
  }
  Play("Whoosh");
  CutClearReplay();
  // The main window is where the menu rests: after a level it starts hidden under the tab.
  if (Main_Manager* menu = _Main.Get())
    if (menu->Main_Window) menu->Main_Window->SetActive(true);
  if (box) {
    eng::Tweens::KillAll(*box, true);
    // The callback runs 0.7 s later, so it holds its own handle and tests it then, rather than
    // reaching through this component.
    eng::Handle<eng::GameObject> window = _Window;
    eng::Tweens::AnchorPosY(*box, 1000, 0.7f).SetEase(eng::Ease::InOutBack).OnComplete([window] {
      if (window) window->SetActive(false);
    });
  } else if (_Window) {
    // With no box to slide there is no completion to wait for, so the window goes at once.
    _Window->SetActive(false);
  }
  if (_ShopTab && _ShopTab->_Box) _ShopTab->_Box->SetActive(false);
  if (_AchieveTab) _AchieveTab->Active_Window(false);
}

void Tab_Manager::Click_Tab(const std::string& _tab) {
  Play("CashRegister");
  Active_Tab(_tab);
}

// Hiding comes first because the chosen page switches its own object back on. Names must match
// exactly; any other string leaves the pages hidden and all four buttons in their resting look.
void Tab_Manager::Active_Tab(const std::string& _tab) {
  Hide_AllTab();
  Mark_Tab(_tab);
  if (_tab == "Stage") {
    if (_StageTab) _StageTab->Active_Window(true);
  } else if (_tab == "Shop") {
    if (_ShopTab) _ShopTab->Active_Window(true);
  } else if (_tab == "Achieve") {
    if (_AchieveTab) _AchieveTab->Active_Window(true);
  } else if (_tab == "Option") {
    if (_OptionTab) _OptionTab->Active_Window(true);
  }
}

// "Stage" only has its object switched on here, without the Active_Window call that Active_Tab
// would make. The other names go through Active_Tab, where the second Hide_AllTab changes nothing.
void Tab_Manager::Change_Tab(const std::string& _tab) {
  Hide_AllTab();
  Play("Whoosh");
  if (_tab == "Stage") {
    Mark_Tab(_tab);
    if (_StageTab) _StageTab->gameObject().SetActive(true);
    return;
  }
  Active_Tab(_tab);
}

void Tab_Manager::Mark_Tab(const std::string& _tab) {
  // Stored before the `_Box` test, so Open_Tab answers correctly even when there are no buttons to
  // restyle.
  openTab_ = _tab;
  if (!_Box) return;
  constexpr float kRaise = 12;  // canvas units the open tab stands above the others
  for (const char* name : {"Stage", "Shop", "Achieve", "Option"}) {
    eng::Transform* t = _Box->transform().Find(std::string(name) + "_TabBtn");
    if (!t) continue;
    const bool open = _tab == name;
    if (auto* image = t->gameObject().GetComponent<eng::Image>()) {
      // The art has an "_on" look for the open tab; the others are also dimmed a little.
      std::string sprite = image->Sprite();
      // The suffix is stripped before it is added again, so marking the same tab twice does not
      // pile it up: "Shop_on" becomes "Shop", then "Shop_on" if open.
      if (sprite.size() > 3 && sprite.ends_with("_on")) sprite.resize(sprite.size() - 3);
      image->SetSprite(open ? sprite + "_on" : sprite);
      image->SetColor(open ? eng::Color{1, 1, 1, 1} : eng::Color{0.85f, 0.82f, 0.78f, 1});
    }
    if (auto* rect = t->gameObject().GetComponent<eng::RectTransform>()) {
      // Only y is overwritten: a button keeps its place in the row, and its resting height is 0
      // whatever the scene gave it.
      const eng::Vec2 at = rect->AnchoredPosition();
      rect->SetAnchoredPosition({at.x, open ? kRaise : 0.0f});
    }
  }
}

void Tab_Manager::Hide_AllTab() {
  if (!Tab_Set) return;
  for (eng::Transform* child : Tab_Set->transform().Children()) child->gameObject().SetActive(false);
}

// ---- shop ----

void ShopTab_Manager::Active_Window(bool _on) {
  if (!_on) {
    if (_Box) _Box->SetActive(false);
    return;
  }
  gameObject().SetActive(true);
  // The text is set before the box appears, so an old amount is not shown first.
  Update_Coin();
  if (_Box) _Box->SetActive(true);
}

void ShopTab_Manager::Update_Coin() {
  Data_Manager* data = Data_Manager::In();
  if (!data) return;
  // Taken once from the gold medals and never refreshed afterwards.
  if (!data->Current_Savedata.Has("Player_Gold"))
    data->Set_currentDATA("Player_Gold", data->Get_CurrentDATA("Player_GoldCoin"));
  // Text that does not parse counts as 0, and a fraction is cut off: "12.7" gives 12, padded to
  // three digits.
  const auto gold = eng::ParseFloat(data->Get_CurrentDATA("Player_Gold"));
  if (Gold_Text) Gold_Text->SetText(eng::PadDigits(gold ? static_cast<int>(*gold) : 0, 3));
}

// ---- achievements ----

void AchieveTab_Manager::Active_Window(bool _on) {
  if (!_on) {
    if (_Box) _Box->SetActive(false);
    return;
  }
  gameObject().SetActive(true);
  if (_Box) _Box->SetActive(true);
  Update_Achieve();
}

void AchieveTab_Manager::Update_Achieve() {
  // The rows point to the handles rather than copying them, so `*text` is the handle and the test
  // on it skips a text that is not set.
  const std::pair<eng::Handle<eng::Text>*, const char*> rows[] = {
      {&GoldLeaf_Text, "Player_GoldLeaf"},     {&GoldCoin_Text, "Player_GoldCoin"},
      {&SilverCoin_Text, "Player_SilverCoin"}, {&BronzeCoin_Text, "Player_BronzeCoin"},
      {&Death_Text, "Player_Death"},           {&Jump_Text, "Player_Jump"}};
  for (const auto& [text, key] : rows)
    if (*text) (*text)->SetText(ValueOrZero(Current(key)));
}

// ---- decorations ----

void MainShopBG_AchieveObject::Start() {
  // Checked once, at Start. Without a Data_Manager the decoration is hidden, the same as for a
  // level that is not in the clear list.
  const Data_Manager* data = Data_Manager::In();
  gameObject().SetActive(data && data->IsContain_CurrentDATA(SaveKeys::ClearList, StageLevel_Name));
}
