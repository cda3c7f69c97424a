// The sliding tab window of the main menu (stages, shop, achievements, options), the shop
// and achievement tabs, and decorations shown once a level is cleared.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

// Declarations are enough for the handles below; code that uses these classes must include their
// headers.
class Main_Manager;
class StageTab_Manager;
class OptionTab_Manager;

class ShopTab_Manager : public eng::Component {
 public:
  eng::Handle<eng::GameObject> _Box;
  eng::Handle<eng::Text> Gold_Text;
  void Active_Window(bool _on);
  void Update_Coin();
};

// Shows the player's counters as plain text, refilled by Update_Achieve on every opening.
class AchieveTab_Manager : public eng::Component {
 public:
  eng::Handle<eng::GameObject> _Box;
  eng::Handle<eng::Text> GoldLeaf_Text;
  eng::Handle<eng::Text> GoldCoin_Text;
  eng::Handle<eng::Text> SilverCoin_Text;
  eng::Handle<eng::Text> BronzeCoin_Text;
  eng::Handle<eng::Text> Death_Text;
  eng::Handle<eng::Text> Jump_Text;
  void Active_Window(bool _on);
  void Update_Achieve();
  // Only an empty value is replaced, so "12" and even "abc" pass through unchanged.
  static std::string ValueOrZero(const std::string& _value) { return _value.empty() ? "0" : _value; }
};

class Tab_Manager : public eng::Component {
 public:
  eng::Handle<Main_Manager> _Main;
  eng::Handle<StageTab_Manager> _StageTab;
  eng::Handle<ShopTab_Manager> _ShopTab;
  eng::Handle<AchieveTab_Manager> _AchieveTab;
  eng::Handle<OptionTab_Manager> _OptionTab;
  eng::Handle<eng::GameObject> _Window;
  eng::Handle<eng::GameObject> _Box;  // with a RectTransform
  // All its children are switched off at every tab change, so nothing that must stay visible
  // belongs under it.
  eng::Handle<eng::GameObject> Tab_Set;
  eng::Handle<eng::GameObject> Block_Screen;

  void Active_Window(bool _on);
  void Click_Tab(const std::string& _tab);
  void Active_Tab(const std::string& _tab);
  void Change_Tab(const std::string& _tab);
  void Hide_AllTab();
  // The open tab's button stands raised in full colour, the others sit back, dimmed; the
  // buttons are the children of `_Box` named "<tab>_TabBtn".
  void Mark_Tab(const std::string& _tab);
  const std::string& Open_Tab() const { return openTab_; }

 private:
  std::string openTab_;
};

class MainShopBG_AchieveObject : public eng::Component {
 public:
  // Must match an entry of "Stage_Clear_List" for the decoration to show.
  std::string StageLevel_Name;
  void Start() override;
};
