// The real menu and the real clear window, tapped where a finger would tap them: what a player
// sees after each tap, and what the back key does with each screen open.
#include <optional>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/services/GameServices.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiLayout.h"
#include "game/play/PlayUI_Manager.h"
#include "game/play/Play_Manager.h"
#include "game/services/ServicesScreen.h"
#include "tests/frontend/MenuFixture.h"

namespace {

constexpr const char* kBox = "Canvas/Tab/Window/Box";
constexpr const char* kStageTab = "Canvas/Tab/Window/Box/Tab_Set/Stage_Tab";
constexpr const char* kLevels1 = "Canvas/Tab/Window/Box/Tab_Set/Stage_Tab/Level_Set/Stage_1_Levels/";
constexpr const char* kLevels2 = "Canvas/Tab/Window/Box/Tab_Set/Stage_Tab/Level_Set/Stage_2_Levels/";
constexpr const char* kHint = "Canvas/Tab/Window/Box/Tab_Set/Stage_Tab/Lock_Hint";

class MenuScreens : public ::testing::Test {
 protected:
  eng::Harness h;
  Data_Manager& Data() { return *Data_Manager::In(); }
  Remember& Mem() { return *Remember::In(); }
  eng::GameObject& Find(const std::string& path) { return fronttest::FindPath(path); }
  bool Shown(const std::string& path) { return Find(path).ActiveInHierarchy(); }
  int Plays(const std::string& clip) { return h.engine().System<eng::AudioSystem>().CountPlays(clip); }
  // A finger on the object's centre, through the hit test: it fails when something covers it.
  void Tap(const std::string& path) {
    ASSERT_EQ(eng::ui::Click(Find(path)), eng::ui::ClickResult::Clicked) << path;
    h.StepFrames(1);
  }
  bool Tappable(const std::string& path) { return Tappable(Find(path)); }
  bool Tappable(eng::GameObject& o) {
    if (!o.ActiveInHierarchy()) return false;
    const auto r = eng::ui::CanvasRect(o);
    if (!r) return false;
    const eng::Vec2 c{r->min.x + r->size.x / 2, r->min.y + r->size.y / 2};
    if (c.x < 0 || c.y < 0 || c.x > 1600 || c.y > 900) return false;
    eng::GameObject* hit = eng::ui::Raycast(c);
    for (eng::GameObject* p = hit; p; p = p->transform().Parent() ? &p->transform().Parent()->gameObject() : nullptr)
      if (p == &o) return true;
    return false;
  }
  void Back() {
    h.PressBack();
    h.StepFrames(1);
  }
  size_t OpenPopups() {
    size_t n = 0;
    for (const auto& p : Brindle::Message_Manager::In()->Message_List) n += p ? 1 : 0;
    return n;
  }
  std::string NewestPopupText() {
    auto& list = Brindle::Message_Manager::In()->Message_List;
    if (list.empty() || !list.back()) return {};
    auto* m = list.back()->GetComponent<Brindle::Message>();
    if (m && m->Content_Text && m->Content_Text->gameObject().ActiveInHierarchy()) return m->Content_Text->GetText();
    if (eng::Transform* t = list.back()->transform().Find("SelectText_Set/Text"))
      if (auto* text = t->gameObject().GetComponent<eng::Text>()) return text->GetText();
    return {};
  }
  void OpenMenu() {
    ASSERT_TRUE(h.LoadScene("Main"));
    h.StepSeconds(0.3f);
  }
  // The levels of stage 1, as a player reaches them from the main window.
  void OpenStage1Levels() {
    Tap("Canvas/Main_Window/Play_Btn");
    h.StepSeconds(0.8f);
    Tap(std::string(kStageTab) + "/Stage_Set/Stage_1/Cover");  // stage 1 starts selected
    h.StepSeconds(0.8f);
    ASSERT_TRUE(Shown(std::string(kLevels1) + "Level_1"));
  }
  // The first stage 2 level that has no scene yet ("" once all are built).
  static std::string UnbuiltStage2Level() {
    for (const char* level : {"1", "2", "3", "4"})
      if (!Main_Manager::LevelSceneExists("2", level)) return level;
    return "";
  }
  // Stage 2 open and the last one played, with its first level and its first level still to
  // be built open.
  void OpenStage2() {
    Data().Add_currentDATA("Stage_Unlock_List", "2_1");
    if (const std::string unbuilt = UnbuiltStage2Level(); !unbuilt.empty())
      Data().Add_currentDATA("Stage_Unlock_List", "2_" + unbuilt);
    Data().Set_currentDATA("Player_LastStage", "2");  // the stage tab wakes on it
  }
};

// Coming back from a level opens the stage tab over a hidden main window; closing the tab, by
// its button or by the back key, must leave the main window and its buttons, not a bare
// background.
TEST_F(MenuScreens, ClosingTheStageTabAfterALevelLeavesTheMainWindowReadyToTap) {
  for (const bool byBackKey : {false, true}) {
    SCOPED_TRACE(byBackKey ? "back key" : "close button");
    Mem().Set("Now_Stage", "1");
    OpenMenu();
    h.StepSeconds(0.8f);
    ASSERT_TRUE(Shown(std::string(kLevels1) + "Level_1"));
    EXPECT_FALSE(Shown("Canvas/Main_Window"));
    if (byBackKey)
      Back();
    else
      Tap(std::string(kBox) + "/Close_Btn");
    h.StepSeconds(0.9f);
    EXPECT_FALSE(Shown("Canvas/Tab/Window"));
    EXPECT_TRUE(Tappable("Canvas/Main_Window/Play_Btn"));
    EXPECT_TRUE(Tappable("Canvas/Main_Window/Achievement_Btn"));
    EXPECT_EQ(OpenPopups(), 0u);
    // The next back key asks to quit, in front of everything.
    Back();
    EXPECT_EQ(OpenPopups(), 1u);
    Brindle::Message_Manager::In()->Close_Message();
    h.StepFrames(2);
  }
}

// The services screens stand for the platform's own, which take the back key: one press closes
// the screen and leaves everything under it as it was.
TEST_F(MenuScreens, TheBackKeyClosesTheOpenServicesScreenAndNothingElse) {
  OpenMenu();
  struct Case {
    const char* name;
    std::vector<const char*> taps;  // the way to the screen
    const char* under;              // a window that must stay open
  } cases[] = {
      {"achievements from the main window", {"Canvas/Main_Window/Achievement_Btn"}, "Canvas/Main_Window"},
      {"achievements from the options",
       {"Canvas/Main_Window/Option_Btn", "Canvas/Tab/Window/Box/Tab_Set/Option_Tab/Achieve_Btn"},
       "Canvas/Tab/Window"},
      {"a leaderboard from the options", {"Canvas/Tab/Window/Box/Tab_Set/Option_Tab/Leaderboard_Btn"}, "Canvas/Tab/Window"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* path : c.taps) {
      Tap(path);
      h.StepSeconds(0.8f);
    }
    ServicesScreen* screen = eng::FindObjectOfType<ServicesScreen>(true);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->IsOpen());
    // It covers the menu: the window under it takes no tap.
    EXPECT_FALSE(Tappable("Canvas/Main_Window/Play_Btn"));
    Back();
    h.StepSeconds(0.8f);
    EXPECT_FALSE(screen->IsOpen());
    EXPECT_TRUE(Shown(c.under));
    EXPECT_EQ(OpenPopups(), 0u);
  }
}

// Every popup of the menu is in front of everything and keeps its question through the back
// key: the menu's order closes the windows under it first, then leaves the popup to be answered.
TEST_F(MenuScreens, ThePopupsOfTheMenuStayInFrontAndTheBackKeyAnswersThemNo) {
  // The coming-soon popup only while some stage 2 level is still to be built.
  const std::string unbuilt = UnbuiltStage2Level();
  OpenMenu();
  OpenStage2();
  const std::string soon = std::string(kLevels2) + "Level_" + unbuilt;
  struct Case {
    const char* name;
    std::vector<const char*> taps;
    const char* button;  // the popup's answer, under its root
  } cases[] = {
      {"coming soon", {"Canvas/Main_Window/Play_Btn", "Canvas/Tab/Window/Box/Tab_Set/Stage_Tab/Stage_Set/Stage_2/Cover",
                       soon.c_str()}, "Message_Set/OK"},
      {"reset", {"Canvas/Main_Window/Option_Btn", "Canvas/Tab/Window/Box/Tab_Set/Option_Tab/Reset_Btn"}, "SelectText_Set/No"},
      {"quit", {}, "SelectText_Set/No"},
  };
  for (const Case& c : cases) {
    if (unbuilt.empty() && std::string(c.name) == "coming soon") continue;
    SCOPED_TRACE(c.name);
    for (const char* path : c.taps) {
      Tap(path);
      h.StepSeconds(0.8f);
    }
    if (c.taps.empty()) Back();  // the main window alone asks to quit
    h.StepSeconds(0.6f);
    ASSERT_EQ(OpenPopups(), 1u);
    eng::GameObject& popup = *Brindle::Message_Manager::In()->Message_List.back();
    eng::Transform* answer = popup.transform().Find(c.button);
    ASSERT_NE(answer, nullptr);
    EXPECT_TRUE(Tappable(answer->gameObject())) << "the popup is in front";
    // Back answers the question first, as its no button would, and leaves the window under
    // it as it was; the next press closes that window.
    const bool tabOpen = Shown("Canvas/Tab/Window");
    Back();
    h.StepSeconds(0.8f);
    EXPECT_EQ(OpenPopups(), 0u);
    EXPECT_EQ(Shown("Canvas/Tab/Window"), tabOpen) << "the window under the question stays";
    EXPECT_EQ(h.engine().Scenes().ActiveName(), "Main");
    if (tabOpen) {
      Back();
      h.StepSeconds(0.8f);
      EXPECT_FALSE(Shown("Canvas/Tab/Window"));
    }
    EXPECT_TRUE(Shown("Canvas/Main_Window"));
  }
}

// A locked level or stage answers a tap: the sound, a shake that ends where it began, and the
// condition that opens it; no window opens and the selection stays.
TEST_F(MenuScreens, ALockedLevelOrStageShakesAndSaysWhatOpensIt) {
  OpenMenu();
  OpenStage1Levels();
  const std::string lv3 = std::string(kLevels1) + "Level_3";
  const eng::Vec3 rest = Find(lv3).transform().LocalPosition();
  const int dame = Plays("Girl_Dame");
  Tap(lv3);
  EXPECT_EQ(Plays("Girl_Dame"), dame + 1);
  h.StepSeconds(0.1f);
  EXPECT_NE(Find(lv3).transform().LocalPosition().x, rest.x) << "it shakes";
  Tap(lv3);  // a second tap while it shakes
  ASSERT_TRUE(Shown(kHint));
  const auto* hint = Find(std::string(kHint) + "/Text").GetComponent<eng::Text>();
  EXPECT_EQ(hint->GetText(), "Clear Level 1-2 in 01:18 or less to open");
  h.StepSeconds(0.5f);
  EXPECT_FLOAT_EQ(Find(lv3).transform().LocalPosition().x, rest.x) << "back at rest";
  EXPECT_FLOAT_EQ(Find(lv3).transform().LocalPosition().y, rest.y);
  EXPECT_FALSE(Shown(std::string(kStageTab) + "/StageInfo_Window"));
  EXPECT_FALSE(Find(lv3).GetComponent<StageLevel>()->IsSelected);
  // The hint does not hide what it talks about, and goes away by itself.
  const auto hintRect = eng::ui::CanvasRect(Find(kHint));
  for (const char* b : {"Level_1", "Level_2", "Level_3", "Level_4", "Level_Boss", "Back_Btn"}) {
    const auto r = eng::ui::CanvasRect(Find(std::string(kLevels1) + b));
    ASSERT_TRUE(r && hintRect);
    EXPECT_FALSE(r->min.y < hintRect->min.y + hintRect->size.y && hintRect->min.y < r->min.y + r->size.y &&
                 r->min.x < hintRect->min.x + hintRect->size.x && hintRect->min.x < r->min.x + r->size.x)
        << b;
  }
  h.StepSeconds(StageTab_Manager::kLockHintSeconds);
  EXPECT_FALSE(Shown(kHint));

  // The closed stage 2, from the covers.
  Tap(std::string(kLevels1) + "Back_Btn");
  h.StepSeconds(0.3f);
  const std::string lock2 = std::string(kStageTab) + "/Stage_Set/Stage_2/Lock";
  const eng::Vec3 stageRest = Find(std::string(kStageTab) + "/Stage_Set/Stage_2").transform().LocalPosition();
  Tap(lock2);
  EXPECT_EQ(Plays("Girl_Dame"), dame + 3);
  EXPECT_EQ(hint->GetText(), "Clear Stage 1 Boss in 02:25 or less to open");
  EXPECT_TRUE(Shown(kHint));
  h.StepSeconds(0.6f);
  EXPECT_FLOAT_EQ(Find(std::string(kStageTab) + "/Stage_Set/Stage_2").transform().LocalPosition().x, stageRest.x);
}

// A level that is open but not built yet says so at the first tap, before any window offers a
// start button and medal times for it.
TEST_F(MenuScreens, AnOpenLevelStillToBeBuiltSaysComingSoonAtTheTap) {
  const std::string unbuilt = UnbuiltStage2Level();
  if (unbuilt.empty()) GTEST_SKIP() << "every stage 2 level is built: no level says coming soon";
  const std::string soon = std::string(kLevels2) + "Level_" + unbuilt;
  OpenMenu();
  OpenStage2();
  Tap("Canvas/Main_Window/Play_Btn");
  h.StepSeconds(0.8f);
  Tap(std::string(kStageTab) + "/Stage_Set/Stage_2/Cover");
  h.StepSeconds(0.8f);
  ASSERT_TRUE(Shown(soon));
  Tap(soon);
  h.StepSeconds(0.6f);
  EXPECT_EQ(OpenPopups(), 1u);
  EXPECT_EQ(NewestPopupText(), Main_Manager::kComingSoon);
  EXPECT_FALSE(Shown(std::string(kStageTab) + "/StageInfo_Window"));
  EXPECT_FALSE(Find(soon).GetComponent<StageLevel>()->IsSelected);
}

// The reset asks with a warning of what is lost, and the open tab's button stands out.
TEST_F(MenuScreens, TheOpenTabIsMarkedAndTheResetWarnsThatProgressIsLost) {
  OpenMenu();
  Tap("Canvas/Main_Window/Option_Btn");
  h.StepSeconds(0.8f);
  const auto look = [&](const char* tab) {
    const std::string p = std::string(kBox) + "/" + tab + "_TabBtn";
    return std::pair{Find(p).GetComponent<eng::Image>()->Sprite().ends_with("_on"),
                     Find(p).GetComponent<eng::RectTransform>()->AnchoredPosition().y};
  };
  for (const char* tab : {"Stage", "Shop", "Achieve", "Option"}) {
    SCOPED_TRACE(tab);
    const bool open = std::string(tab) == "Option";
    EXPECT_EQ(look(tab).first, open);
    EXPECT_EQ(look(tab).second > 0, open);
  }
  Tap(std::string(kBox) + "/Shop_TabBtn");
  EXPECT_GT(look("Shop").second, 0);
  EXPECT_EQ(look("Option").second, 0);
  Tap(std::string(kBox) + "/Option_TabBtn");
  h.StepSeconds(0.3f);

  Tap("Canvas/Tab/Window/Box/Tab_Set/Option_Tab/Reset_Btn");
  h.StepSeconds(0.6f);
  ASSERT_EQ(OpenPopups(), 1u);
  const std::string text = NewestPopupText();
  EXPECT_NE(text.find("RESET"), std::string::npos) << text;
  EXPECT_NE(text.find("lost"), std::string::npos) << text;
  // No keeps everything.
  Brindle::Message_Manager::In()->Close_Message();
  h.StepSeconds(0.3f);
  EXPECT_EQ(h.engine().Scenes().ActiveName(), "Main");
  EXPECT_TRUE(Data().IsContain_CurrentDATA("Stage_Unlock_List", "1_1"));
}

// The clear window on the real HUD reads in order and nothing in it covers anything else.
TEST_F(MenuScreens, TheClearWindowRevealsInOrderWithNoElementOverAnother) {
  Mem().Set("Now_Stage", "1");
  Mem().Set("Now_Level", "1");
  Mem().Set("Now_ClearTime_Bronze", "60");
  Mem().Set("Now_ClearTime_Silver", "46");
  Mem().Set("Now_ClearTime_Gold", "38");
  Data().Set_currentDATA("Stage_GoldLeaf_1_1", "1");
  ASSERT_TRUE(h.LoadScene("Level_1_1"));
  Play_Manager* pm = Play_Manager::In();
  ASSERT_TRUE(h.StepUntil([&] { return pm->STATE == "Playing"; }, 6));
  pm->PlayTime = 40;  // silver and bronze
  for (int i = 0; i < 7; ++i) pm->Add_Coin();
  EXPECT_EQ(PlayUI_Manager::In()->Coin_Text->GetText(), "7");
  pm->Clear();
  pm->Add_Coin();  // a coin after the goal is not the run's
  const std::string cb = "HUD/ClearBox/";
  std::vector<std::pair<float, std::string>> firstSeen;
  const char* elements[] = {"ClearTime_Text", "New_TEXT", "Clear_Bronze", "Clear_Silver", "Clear_Gold", "GoldLeaf"};
  const double start = eng::Time::UnscaledNow();
  bool timeLanded = false;
  for (int frame = 0; frame < 7 * 60; ++frame) {
    h.StepFrames(1);
    const float t = static_cast<float>(eng::Time::UnscaledNow() - start);
    for (const char* e : elements) {
      const bool seen = std::string(e) == "ClearTime_Text"
                            ? Find(cb + e).GetComponent<eng::Text>()->GetText() == "00:40:00"
                            : Find(cb + e).ActiveInHierarchy();
      if (seen && std::none_of(firstSeen.begin(), firstSeen.end(), [&](auto& p) { return p.second == e; }))
        firstSeen.emplace_back(t, e);
    }
    const std::string counting = Find(cb + "ClearTime_Text").GetComponent<eng::Text>()->GetText();
    timeLanded = timeLanded || counting == "00:40:00";
    // While it counts in it still reads as a time: colons in place, seconds below 60.
    if (counting.size() == 8 && counting != "??:??:??") {
      EXPECT_EQ(counting[2], ':') << counting;
      EXPECT_LE(counting[3], '5') << counting << " at " << t;
    }
    // Nothing of the result before the time: no medal, leaf or record while it counts.
    if (!timeLanded) {
      for (const char* e : {"New_TEXT", "Clear_Bronze", "Clear_Silver", "Clear_Gold", "GoldLeaf"})
        ASSERT_FALSE(Find(cb + e).ActiveInHierarchy()) << e << " at " << t;
    }
    if (Find("HUD/ClearWindow/Clear_Btn").ActiveInHierarchy()) break;
  }
  ASSERT_TRUE(Tappable("HUD/ClearWindow/Clear_Btn"));
  std::vector<std::string> order;
  for (const auto& [t, e] : firstSeen) order.push_back(e);
  EXPECT_EQ(order, (std::vector<std::string>{"ClearTime_Text", "New_TEXT", "Clear_Bronze", "Clear_Silver", "GoldLeaf"}));
  EXPECT_FALSE(Find(cb + "Clear_Gold").ActiveInHierarchy());
  EXPECT_EQ(PlayUI_Manager::In()->TimeBest_Text->GetText(), "00:40:00");
  EXPECT_TRUE(Find("HUD/ClearWindow/ClearCoin_Set").ActiveInHierarchy());
  EXPECT_EQ(PlayUI_Manager::In()->ClearCoin_Text->GetText(), "7");
  EXPECT_EQ(Data().Get_CurrentDATA("User_Coin"), "7");

  // Every element on the canvas, none over another.
  std::vector<std::pair<std::string, eng::ui::Rect>> rects;
  for (const char* e : {"ClearTime_Text", "New_TEXT", "Clear_Bronze", "Clear_Silver", "GoldLeaf", "ClearTime_Bronze",
                        "ClearTime_Silver", "ClearTime_Gold"})
    rects.emplace_back(e, *eng::ui::CanvasRect(Find(cb + e)));
  rects.emplace_back("Clear_Gold slot", *eng::ui::CanvasRect(Find(cb + "Clear_Gold")));
  rects.emplace_back("Clear_Btn", *eng::ui::CanvasRect(Find("HUD/ClearWindow/Clear_Btn")));
  rects.emplace_back("ClearCoin_Set", *eng::ui::CanvasRect(Find("HUD/ClearWindow/ClearCoin_Set")));
  for (size_t i = 0; i < rects.size(); ++i) {
    const eng::ui::Rect& a = rects[i].second;
    EXPECT_TRUE(a.min.x >= 0 && a.min.y >= 0 && a.min.x + a.size.x <= 1600 && a.min.y + a.size.y <= 900)
        << rects[i].first << " off the screen";
    for (size_t j = i + 1; j < rects.size(); ++j) {
      const eng::ui::Rect& b = rects[j].second;
      const bool overlap = a.min.x < b.min.x + b.size.x && b.min.x < a.min.x + a.size.x && a.min.y < b.min.y + b.size.y &&
                           b.min.y < a.min.y + a.size.y;
      EXPECT_FALSE(overlap) << rects[i].first << " over " << rects[j].first;
    }
  }
}

}  // namespace
