// The main menu: progress lists, the two ways in, the back key, the level start, the tabs.
#include <fstream>

#include "engine/core/Log.h"
#include "engine/services/GameServices.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/foundation/Loading_Manager.h"
#include "game/services/GooglePlay_Manager.h"
#include "tests/frontend/MenuFixture.h"

namespace {

using fronttest::kStageTab;
using fronttest::kTabs;
using fronttest::Menu;

// Both lists begin with an empty entry, and only the unlock list also gets a level, so 1_1 is open
// from the start while nothing counts as cleared.
TEST_F(Menu, EmptyStoreGetsTheLevelListsAndTheMainWindow) {
  Begin();
  EXPECT_EQ(Data().Get_CurrentDATAList("Stage_Unlock_List"), (Store::List{"", "1_1"}));
  EXPECT_EQ(Data().Get_CurrentDATAList("Stage_Clear_List"), (Store::List{""}));
  EXPECT_TRUE(ShownSelf("Canvas/MainWindow"));
  EXPECT_FALSE(ShownSelf("Canvas/Tab"));
  EXPECT_EQ(Find("Canvas/MainWindow/Coin").GetComponent<eng::Text>()->GetText(), "0");
  EXPECT_FALSE(ShownSelf("Canvas/Deco"));  // 1_2 not cleared

  // On existing data nothing changes.
  Data().Set_currentDATAList("Stage_Unlock_List", {"", "1_1", "1_2"});
  // With 1_2 in the clear list the second Begin shows the decoration, and the unlock list must
  // still hold its three entries with no second 1_1.
  Data().Add_currentDATA("Stage_Clear_List", "1_2");
  Begin();
  EXPECT_EQ(Data().Get_CurrentDATAList("Stage_Unlock_List"), (Store::List{"", "1_1", "1_2"}));
  EXPECT_TRUE(ShownSelf("Canvas/Deco"));
}

TEST_F(Menu, BackFromALevelOpensTheStageTabOnItsLevels) {
  // Now_Stage has to be set before Begin: that value alone makes the menu open on the stage tab
  // instead of the main window.
  Mem().Set("Now_Stage", "1");
  Begin();
  EXPECT_FALSE(ShownSelf("Canvas/MainWindow"));
  EXPECT_TRUE(Shown("Canvas/Tab/Window"));
  EXPECT_TRUE(Shown(std::string(kStageTab) + "/Levels/Set_1"));
  EXPECT_FALSE(ShownSelf(ButtonPath("1", "1") + "/Lock"));
  auto* box = Find("Canvas/Tab/Window/Box").GetComponent<eng::RectTransform>();
  // Read before the test steps any time, so the box is still near the top of its slide; 0.75
  // seconds later it must rest at 0.
  EXPECT_GT(box->AnchoredPosition().y, 500);  // sliding in from 1000
  h.StepSeconds(0.75f);
  EXPECT_NEAR(box->AnchoredPosition().y, 0, 0.01);
}

TEST_F(Menu, BackKeyClosesInfoThenTabThenAsksToQuit) {
  Begin();
  OpenLevels("1");
  Mem().Set("Now_Level", "1");
  StageTab().Active_StageInfo(&Button("1", "1"));
  h.StepSeconds(0.6f);
  const std::string info = std::string(kStageTab) + "/Info";

  // Each press gets one frame to be handled, then time for the window to finish closing, so that
  // the next press meets the next layer.
  h.PressBack();
  h.StepFrames(1);
  h.StepSeconds(0.6f);
  EXPECT_FALSE(ShownSelf(info));
  EXPECT_TRUE(Shown("Canvas/Tab/Window"));

  h.PressBack();
  h.StepFrames(1);
  h.StepSeconds(0.8f);
  EXPECT_FALSE(ShownSelf("Canvas/Tab/Window"));
  EXPECT_EQ(OpenPopups(), 0);

  h.PressBack();
  h.StepFrames(1);
  EXPECT_EQ(OpenPopups(), 1);
  EXPECT_TRUE(eng::Log::Contains("메세지: Quit"));

  // Back again answers the question no, as on a phone; asked once more, yes quits.
  h.PressBack();
  h.StepFrames(1);
  EXPECT_EQ(OpenPopups(), 0);
  EXPECT_FALSE(h.engine().QuitRequested());
  h.PressBack();
  h.StepFrames(1);
  EXPECT_EQ(OpenPopups(), 1);
  AnswerNewest(true);
  h.StepFrames(2);
  EXPECT_TRUE(h.engine().QuitRequested());
}

TEST_F(Menu, GoStageEmptiesTheRunKeysStoresTheStageAndSaves) {
  Begin();
  // Every run key gets a value first, so an empty one afterwards can only come from Go_Stage. The
  // stage and level are set after this loop, so a 7 cannot replace them.
  for (const std::string& key : Remember::RunKeys()) Mem().Set(key, "7");
  Mem().Set("Now_Stage", "1");
  Mem().Set("Now_Level", "1");
  ClearPlays();
  Main_Manager::In()->Go_Stage();
  // No frame runs between Go_Stage and these checks: the emptying, the stored stage, the sound and
  // the start of loading all happen inside the call.
  for (const std::string& key : Remember::RunKeys()) EXPECT_EQ(Mem().Get(key), "") << key;
  EXPECT_EQ(Data().Get_CurrentDATA("Player_LastStage"), "1");
  EXPECT_EQ(Plays("Check"), 1);
  EXPECT_TRUE(Brindle::Loading_Manager::In()->IsLoading());
  // On disk at once.
  EXPECT_EQ(Data_Manager::Get_DATA(SavedStore(), "Player_LastStage"), "1");
}

TEST_F(Menu, LevelNotBuiltYetSaysComingSoon) {
  Begin();
  // A marker from an earlier run: a refused start must leave it at 12 and must not store stage 3
  // as the last one played.
  Mem().Set("PlayTime", "12");
  // A level with no scene file yet.
  Mem().Set("Now_Stage", "3");
  Mem().Set("Now_Level", "1");
  Main_Manager::In()->Go_Stage();
  EXPECT_TRUE(eng::Log::Contains(std::string("메세지: ") + Main_Manager::kComingSoon));
  EXPECT_EQ(OpenPopups(), 1);
  EXPECT_FALSE(Brindle::Loading_Manager::In()->IsLoading());
  EXPECT_EQ(Mem().Get("PlayTime"), "12");
  EXPECT_EQ(Data().Get_CurrentDATA("Player_LastStage"), "");
  // Two seconds give a load started by mistake the time to show up as a change of scene.
  h.StepSeconds(2);
  EXPECT_EQ(h.engine().Scenes().ActiveName(), "Main");
}

TEST_F(Menu, ShopGoldIsTakenOnceAndPadded) {
  Begin();
  Tabs().Active_Window(true);
  Tabs().Click_Tab("Shop");
  // A reference, so the later checks follow the label as it changes; a copy would still read 000
  // where 007 is expected.
  const auto& gold = Find(std::string(kTabs) + "/ShopTab/Box/Gold").GetComponent<eng::Text>()->GetText();
  EXPECT_EQ(gold, "000");
  EXPECT_TRUE(Data().Current_Savedata.Has("Player_Gold"));
  // Player_Gold is already stored by now, so a coin count of 1 no longer changes the label.
  Data().Set_currentDATA("Player_GoldCoin", "1");
  Tabs().Change_Tab("Shop");
  EXPECT_EQ(gold, "000");

  // Emptying the store removes Player_Gold too, so the next opening takes the count afresh: 7 is
  // shown as 007.
  Data().Current_Savedata.Clear();
  Data().Set_currentDATA("Player_GoldCoin", "7");
  Tabs().Click_Tab("Shop");
  EXPECT_EQ(gold, "007");
  EXPECT_FALSE(ShownSelf(std::string(kTabs) + "/StageTab"));
  Tabs().Change_Tab("Stage");
  EXPECT_TRUE(ShownSelf(std::string(kTabs) + "/StageTab"));
  EXPECT_FALSE(ShownSelf(std::string(kTabs) + "/ShopTab"));
}

TEST_F(Menu, AchievementCountersReadZeroWhenEmpty) {
  // Three counters are stored before the menu starts and the other three are left out, so the same
  // tab shows both stored values and the 0 for a missing key.
  Data().Set_currentDATA("Player_Jump", "321");
  Data().Set_currentDATA("Player_GoldLeaf", "2");
  Data().Set_currentDATA("Player_BronzeCoin", "1");
  Begin();
  Main_Manager::In()->Click_Tab("Achieve");
  const std::string box = std::string(kTabs) + "/AchieveTab/Box/";
  auto text = [&](const char* f) { return Find(box + f).GetComponent<eng::Text>()->GetText(); };
  EXPECT_EQ(text("Jump_Text"), "321");
  EXPECT_EQ(text("GoldLeaf_Text"), "2");
  EXPECT_EQ(text("BronzeCoin_Text"), "1");
  EXPECT_EQ(text("GoldCoin_Text"), "0");
  EXPECT_EQ(text("SilverCoin_Text"), "0");
  EXPECT_EQ(text("Death_Text"), "0");
  Tabs().Active_Window(false);
  EXPECT_FALSE(ShownSelf(std::string(kTabs) + "/AchieveTab/Box"));
}

TEST_F(Menu, HundredThousandJumpsPostTheAchievement) {
  // One jump either side of the limit. The lower count goes first, so an achievement posted for
  // 100000 cannot show up in its round.
  for (const char* jumps : {"99999", "100000"}) {
    SCOPED_TRACE(jumps);
    Data().Set_currentDATA("Player_Jump", jumps);
    Begin();
    const GoogleID_Class* id = GooglePlay_Manager::Lookup(GooglePlay_Manager::In()->AchieveID_List, "100000Jump");
    ASSERT_NE(id, nullptr);
    // The post is delayed: nothing may be there after 0.05 seconds, even with 100000 jumps, and it
    // must be there by 0.15.
    h.StepSeconds(0.05f);
    EXPECT_FALSE(eng::GameServices::Get().Achievement(id->_ID).has_value());
    h.StepSeconds(0.1f);
    EXPECT_EQ(eng::GameServices::Get().Achievement(id->_ID).has_value(), std::string(jumps) == "100000");
  }
}

}  // namespace
