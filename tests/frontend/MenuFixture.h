// A small main menu: main window, tab window with the four tabs, two stage covers with their
// level buttons, the level info window and the input block; plus helpers to read what it did.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/app/Harness.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Api.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "game/foundation/Message_Manager.h"
#include "game/foundation/Remember.h"
#include "game/frontend/Main_Manager.h"
#include "game/frontend/OptionTab_Manager.h"
#include "game/frontend/StageInfo.h"
#include "game/frontend/StageLevel.h"
#include "game/frontend/StageTab_Manager.h"
#include "game/frontend/Tab_Manager.h"
#include "game/persistence/Data_Manager.h"
#include "game/persistence/File_Manager.h"

namespace fronttest {

using nlohmann::json;

// Any object of the loaded scenes by its path from a root, hidden ones too.
inline eng::GameObject& FindPath(const std::string& path) {
  eng::GameObject* o = eng::Engine::Current().GetWorld().FindByPath(path);
  EXPECT_NE(o, nullptr) << path;
  return *o;
}

// A braced json list becomes an object when each element is a pair starting with a string, and an
// array otherwise. A single component therefore needs three opening braces, as in {{{"type",
// "Text"}}}: the array, the object and its pair. With two, the argument would be the object itself
// instead of a list holding it.
inline json Obj(const std::string& name, json components = json::array(), json children = json::array()) {
  return {{"name", name}, {"components", std::move(components)}, {"children", std::move(children)}};
}
// Takes its argument by value, so it marks a copy and the description passed in stays as it was.
// It turns off just this object's own flag; children keep theirs.
inline json Hidden(json o) {
  o["active"] = false;
  return o;
}
inline json States(std::initializer_list<const char*> names) {
  json list = json::array();
  for (const char* n : names) list.push_back({{"name", n}});
  return list;
}
inline json Rect() { return {{"type", "RectTransform"}, {"SizeDelta", {100, 100}}}; }
inline json Img(const std::string& sprite = "") { return {{"type", "Image"}, {"Sprite", sprite}}; }

// Components refer to other objects by their full path from a root, so these prefixes have to
// follow the nesting that MenuScene builds. Renaming or moving a level there means changing them
// too.
constexpr const char* kTabs = "Canvas/Tab/Window/Box/Tabs";
constexpr const char* kStageTab = "Canvas/Tab/Window/Box/Tabs/StageTab";

// One level and the level that follows it. The medal limits are clear times and get smaller from
// bronze to gold. The rows in MenuScene give just the three names, so every button there uses 60,
// 30 and 15.
struct LevelRow {
  std::string level, nextStage, nextLevel;
  int bronze = 60, silver = 30, gold = 15;
};

// One level button under kStageTab/Levels/Set_<stage>.
inline json LevelButton(const std::string& stage, const LevelRow& s) {
  // The button's own full path, which its component needs to name its children. It holds only if
  // MenuScene puts the button under the set of the same stage: stage "1" with level "2" gives
  // kStageTab + "/Levels/Set_1/L2".
  const std::string p = std::string(kStageTab) + "/Levels/Set_" + stage + "/L" + s.level;
  // Describes a level not yet opened or cleared: the leaf and the three medals start hidden and
  // the lock panel starts shown, so a test can tell what the menu code has switched.
  return Obj("L" + s.level,
             {Rect(),
              {{"type", "StageLevel"},
               {"LevelName", s.level},
               {"NextStage_Name", s.nextStage},
               {"NextLevel_Name", s.nextLevel},
               {"Bronze_ClearTime", s.bronze},
               {"Silver_ClearTime", s.silver},
               {"Gold_ClearTime", s.gold},
               {"GoldLeaf", p + "/Leaf"},
               {"Level_Text", p + "/Label"},
               {"Coin_Set", p + "/Coins"},
               {"Bronze_Coin", p + "/Coins/Bronze"},
               {"Silver_Coin", p + "/Coins/Silver"},
               {"Gold_Coin", p + "/Coins/Gold"},
               {"Lock_Panel", p + "/Lock"}},
              {{"type", "Animator"}, {"States", States({"Idle", "Selected", "Open"})}}},
             {Obj("Label", {{{"type", "Text"}}}),
              Obj("Coins", json::array(),
                  {Hidden(Obj("Bronze", {Rect(), Img("art/menu/medal_bronze")})),
                   Hidden(Obj("Silver", {Rect(), Img("art/menu/medal_silver")})),
                   Hidden(Obj("Gold", {Rect(), Img("art/menu/medal_gold")}))}),
              Hidden(Obj("Leaf")), Obj("Lock")});
}

// `locked` drives two things that must agree: whether the cover's button can be pressed and
// whether the lock picture is shown. _Cover and _CoverAnim name the same object, since it carries
// both the button and the animator.
inline json Cover(const std::string& stage, bool locked) {
  const std::string p = std::string(kStageTab) + "/Stages/Stage_" + stage;
  return Obj("Stage_" + stage,
             {{{"type", "MenuStage"},
               {"StageName", stage},
               {"_Cover", p + "/Cover"},
               {"_CoverAnim", p + "/Cover"},
               {"Level_Set", std::string(kStageTab) + "/Levels/Set_" + stage},
               {"_Lock", p + "/Lock"}}},
             {Obj("Cover",
                  {Rect(), Img(), {{"type", "Button"}, {"Interactable", !locked}}, {{"type", "CanvasGroup"}},
                   {{"type", "Animator"}, {"States", States({"Idle", "Un"})}}},
                  {Obj("Stamp")}),
              locked ? Obj("Lock", {Rect(), Img()}) : Hidden(Obj("Lock", {Rect(), Img()}))});
}

// Builds the scene from the inside out: the stage tab with its sets and info window, the other
// three tabs, the tab window around them, and last the two roots. A path in a component is plain
// text, so nothing here checks that it matches the nesting; each rename has to be made in both
// places.
inline json MenuScene() {
  const std::string st = kStageTab;
  // The levels form a chain: 1 leads to 2, 2 to 3, and 3 to level 1 of stage 2. That last one
  // names level 2 of stage 2, which has no button in this scene.
  json levels1 = json::array({LevelButton("1", {"1", "1", "2"}), LevelButton("1", {"2", "1", "3"}),
                              LevelButton("1", {"3", "2", "1"})});
  json levels2 = json::array({LevelButton("2", {"1", "2", "2"})});
  // The window starts hidden, and so do the leaf and medals inside its box. The texts are active
  // themselves, so they appear as soon as the window does.
  json info = Hidden(Obj("Info",
                         {{{"type", "StageInfo"},
                           {"StageInfo_Box", st + "/Info/Box"},
                           {"StageInfo_Leaderboard", st + "/Info/Board"},
                           {"GoldLeaf_BG", st + "/Info/Box/LeafBG"},
                           {"GoldLeaf", st + "/Info/Box/Leaf"},
                           {"ClearTime_Text", st + "/Info/Box/Time"},
                           {"ClearTime_Gold", st + "/Info/Box/Gold_T"},
                           {"ClearTime_Silver", st + "/Info/Box/Silver_T"},
                           {"ClearTime_Bronze", st + "/Info/Box/Bronze_T"},
                           {"Clear_Gold", st + "/Info/Box/Gold"},
                           {"Clear_Silver", st + "/Info/Box/Silver"},
                           {"Clear_Bronze", st + "/Info/Box/Bronze"}}},
                         {Obj("Box", {Rect()},
                              {Obj("LeafBG"), Hidden(Obj("Leaf")), Obj("Time", {{{"type", "Text"}}}),
                               Obj("Gold_T", {{{"type", "Text"}}}), Obj("Silver_T", {{{"type", "Text"}}}),
                               Obj("Bronze_T", {{{"type", "Text"}}}), Hidden(Obj("Gold")), Hidden(Obj("Silver")),
                               Hidden(Obj("Bronze"))}),
                          Obj("Board", {Rect()})}));
  // Starts with the stage covers showing and the level sets hidden. Stage 1 is open and stage 2 is
  // locked, so both kinds of cover are there to test.
  json stageTab = Obj("StageTab",
                      {{{"type", "StageTab_Manager"},
                        {"_Box", st + "/Box"},
                        {"Stage_Set", st + "/Stages"},
                        {"Level_Set", st + "/Levels"},
                        {"LevelClear_Effect", st + "/ClearFx"},
                        {"StageInfo_Window", st + "/Info"},
                        {"StageChange_Effect", st + "/Wipe"}}},
                      {Obj("Box"), Obj("Stages", json::array(), {Cover("1", false), Cover("2", true)}),
                       Hidden(Obj("Levels", json::array(),
                                  {Obj("Set_1", {{{"type", "StageLevelSet"}, {"StageName", "1"}}}, levels1),
                                   Obj("Set_2", {{{"type", "StageLevelSet"}, {"StageName", "2"}}}, levels2)})),
                       Hidden(Obj("ClearFx", {Rect()}, {Obj("Sprite", {Rect(), Img()})})), Hidden(Obj("Wipe")), info});
  const std::string tabs = kTabs;
  json shop = Obj("ShopTab", {{{"type", "ShopTab_Manager"}, {"_Box", tabs + "/ShopTab/Box"}, {"Gold_Text", tabs + "/ShopTab/Box/Gold"}}},
                  {Hidden(Obj("Box", json::array(), {Obj("Gold", {{{"type", "Text"}}})}))});
  json achieveFields = {{"type", "AchieveTab_Manager"}, {"_Box", tabs + "/AchieveTab/Box"}};
  json achieveTexts = json::array();
  // Each name serves as both the component's field and the name of the child it points to, so one
  // pass adds the reference and the text object together and they can't drift apart.
  for (const char* f : {"GoldLeaf_Text", "GoldCoin_Text", "SilverCoin_Text", "BronzeCoin_Text", "Death_Text", "Jump_Text"}) {
    achieveFields[f] = tabs + "/AchieveTab/Box/" + f;
    achieveTexts.push_back(Obj(f, {{{"type", "Text"}}}));
  }
  json achieve = Obj("AchieveTab", {achieveFields}, {Hidden(Obj("Box", json::array(), achieveTexts))});
  const std::string op = tabs + "/OptionTab/";
  // Sound has to stay the first child and its Toggle the third component, after Rect and Img: the
  // event target is replaced below through the indices 0, 2 and 0. The other two toggles have no
  // event.
  json option = Obj("OptionTab",
                    {{{"type", "OptionTab_Manager"},
                      {"Sound_TG", op + "Sound"},
                      {"Quality_TG", op + "Quality"},
                      {"Google_TG", op + "Google"},
                      {"SoundOff_Mark", op + "SoundOff"}}},
                    {Obj("Sound", {Rect(), Img(),
                                   {{"type", "Toggle"},
                                    {"IsOn", true},
                                    {"OnValueChanged",
                                     {{{"target", op + ""}, {"op", "Change_SoundToggle"}, {"dynamic", true}}}}}}),
                     Obj("Quality", {Rect(), Img(), {{"type", "Toggle"}, {"IsOn", true}}}),
                     Obj("Google", {Rect(), Img(), {{"type", "Toggle"}, {"IsOn", false}}}),
                     Hidden(Obj("SoundOff"))});
  // The toggle's event targets the tab's own object (path without the trailing slash).
  option["children"][0]["components"][2]["OnValueChanged"][0]["target"] = tabs + std::string("/OptionTab");
  // The window and the input block are hidden inside a tab object that is hidden too, so showing a
  // tab takes more than one switch.
  json tab = Hidden(Obj("Tab",
                        {{{"type", "Tab_Manager"},
                          {"_Main", "Menu"},
                          {"_StageTab", st},
                          {"_ShopTab", tabs + "/ShopTab"},
                          {"_AchieveTab", tabs + "/AchieveTab"},
                          {"_OptionTab", tabs + "/OptionTab"},
                          {"_Window", "Canvas/Tab/Window"},
                          {"_Box", "Canvas/Tab/Window/Box"},
                          {"Tab_Set", tabs},
                          {"Block_Screen", "Canvas/Tab/Block"}}},
                        {Hidden(Obj("Window", json::array(),
                                    {Obj("Box", {Rect()}, {Obj("Tabs", json::array(), {stageTab, shop, achieve, option})})})),
                         Hidden(Obj("Block"))}));
  json canvas = Obj("Canvas", {{{"type", "Canvas"}}},
                    {Hidden(Obj("MainWindow", json::array(), {Obj("Coin", {{{"type", "Text"}}})})), tab,
                     Obj("Deco", {{{"type", "MainShopBG_AchieveObject"}, {"StageLevel_Name", "1_2"}}})});
  // The two roots refer to each other: this one names Canvas/Tab, and the tab window names "Menu"
  // as its _Main. Being outside the canvas, it stays active while the windows are hidden.
  json menu = Obj("Menu", {{{"type", "Main_Manager"},
                            {"_Tab", "Canvas/Tab"},
                            {"Main_Window", "Canvas/MainWindow"},
                            {"Coin_Text", "Canvas/MainWindow/Coin"}}});
  return {{"objects", {menu, canvas}}};
}

// Boots an engine per test; the menu is loaded by Load after the store is prepared.
class Menu : public ::testing::Test {
 protected:
  eng::Harness h;

  Data_Manager& Data() { return *Data_Manager::In(); }
  // What the save file of slot "0" holds now.
  Store SavedStore() {
    // Reads the file itself and not the data in memory, so it shows what has really been saved. A
    // failed read is recorded as a test failure and gives an empty Store, which lets the caller
    // carry on to its own checks.
    auto store = File_Manager::In()->Load_File<Store>(Data().Get_SaveSlotFilename("0"));
    EXPECT_TRUE(store.has_value());
    return store.value_or(Store{});
  }
  Remember& Mem() { return *Remember::In(); }
  bool Load() { return h.engine().Scenes().LoadFromJson("Main", MenuScene()); }
  // Values that the menu should find at its start must be set through Data() or Mem() before this
  // call. The one frame lets the first-frame work of the components run. A failed assertion leaves
  // this function but not the test that called it.
  void Begin() {
    ASSERT_TRUE(Load());
    h.StepFrames(1);
  }
  eng::GameObject& Find(const std::string& path) { return FindPath(path); }
  // True only if the object and all its parents are active, while ShownSelf looks at the object's
  // own flag. In the scene as described, Canvas/Tab/Window/Box is on by itself but not shown,
  // because Tab and Window are off.
  bool Shown(const std::string& path) { return Find(path).ActiveInHierarchy(); }
  bool ShownSelf(const std::string& path) { return Find(path).ActiveSelf(); }
  // Works while the levels are hidden too, since the lookup is by path. The scene has levels 1 to
  // 3 for stage "1" and level 1 for stage "2".
  StageLevel& Button(const std::string& stage, const std::string& level) {
    return *Find(std::string(kStageTab) + "/Levels/Set_" + stage + "/L" + level).GetComponent<StageLevel>();
  }
  std::string ButtonPath(const std::string& stage, const std::string& level) {
    return std::string(kStageTab) + "/Levels/Set_" + stage + "/L" + level;
  }
  StageTab_Manager& StageTab() { return *StageTab_Manager::In(); }
  Tab_Manager& Tabs() { return *Find("Canvas/Tab").GetComponent<Tab_Manager>(); }
  StageInfo& Info() { return *Find(std::string(kStageTab) + "/Info").GetComponent<StageInfo>(); }
  std::string InfoText(const std::string& child) {
    return Find(std::string(kStageTab) + "/Info/Box/" + child).GetComponent<eng::Text>()->GetText();
  }
  int Plays(const char* clip) { return eng::Engine::Current().System<eng::AudioSystem>().CountPlays(clip); }
  void ClearPlays() { eng::Engine::Current().System<eng::AudioSystem>().ClearPlays(); }
  int OpenPopups() {
    int n = 0;
    // The list can hold empty entries, so its size may exceed the number of open popups; only the
    // entries that still point to something are counted.
    for (const auto& p : Brindle::Message_Manager::In()->Message_List)
      if (p) ++n;
    return n;
  }
  void AnswerNewest(bool yes) {
    auto& list = Brindle::Message_Manager::In()->Message_List;
    // Goes from the back to find the newest popup that is still there, skipping empty entries: in
    // a list of A, B, empty, the answer goes to B.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
      if (*it) {
        auto* m = (*it)->GetComponent<Brindle::Message>();
        ASSERT_NE(m, nullptr);
        if (yes)
          m->Click_Yes();
        else
          m->Click_No();
        // Leaves straight after the click, so the iterator is not used again once the click may
        // have changed the list.
        return;
      }
    FAIL() << "no popup open";
  }
  // Opens the stage tab on the levels of `stage`, as coming back from a level does.
  void OpenLevels(const std::string& stage) {
    // Needs a loaded menu. The stage is remembered first, then the window is opened and the stage
    // tab chosen. Selected_Stage is written directly, with no cover clicked, and has to be in
    // place before the level list is shown. This also reaches the levels of stage "2", whose cover
    // is locked in this scene.
    Mem().Set("Now_Stage", stage);
    Tabs().Active_Window(true);
    Tabs().Click_Tab("Stage");
    StageTab().Selected_Stage = stage;
    StageTab().Active_Level(true);
  }
};

}  // namespace fronttest
